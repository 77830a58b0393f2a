#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/ClassEvent.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/Routine.h"

#include "services/AdNetwork.h"
#include "services/AdOverlay.h"

namespace lightfoot {

class GameManager;
class ServiceSettings;

// The one component that talks to the ad network: named placements, loaded ahead, shown under
// the pacing rules (a pause since the last ad of the kind, a number of completed levels), and the
// network's callbacks turned into game-wide events on the main thread. It waits for the player's
// consent answer before it starts the network, and reports the revenue of each paid impression.
// All operations are static and act on the live instance; without one nothing is ever ready.
class Advertisement final : public engine::ComponentOf<Advertisement>,
                            private AdNetwork::Presenter {
 public:
  using Clock = std::chrono::system_clock;

  struct Placement {
    enum class Type { Banner = 0, Interstitial = 1, Rewarded = 2, ReawrdedInterstitial = 3 };

    Placement() = default;
    Placement(std::string name, Type kind) : placement(std::move(name)), type(kind) {}

    std::string placement;  // the name the game asks for
    Type type = Type::Banner;
    std::string androidId;  // the ad unit
    int completeLevelsToShow = 0;
    std::string iosId;     // kept with the record; the game reads neither
    std::string amazonId;  //
    AdNetwork::AdId banner = 0;
    AdNetwork::AdId interstitial = 0;
    AdNetwork::AdId rewarded = 0;
    bool earnedReward = false;

    const std::string& Id() const { return androidId; }
    bool IsDelayed() const;
    bool IsReady(bool delayed, bool countLevelsToShow) const;
    void Show(bool delayed, bool countLevelsToShow);
    void Hide();
    void Request();
  };

  // --- Scene settings ---
  bool isTest = true;
  std::vector<Placement> placements;
  AdNetwork::Settings networkSettings;
  std::string testBanner = "lightfoot-test-banner";
  std::string testInterstitial = "lightfoot-test-interstitial";
  std::string testRewarded = "lightfoot-test-rewarded";
  std::string testRewardedInterstitial = "lightfoot-test-rewarded-interstitial";
  // Draws the fill of each load in [0, 1); the game hands in its shared generator.
  std::function<float()> random;
  engine::Handle<AdOverlay> overlay;

  static inline engine::ClassEvent<const Placement&> OnError;
  static inline engine::ClassEvent<const Placement&> OnLoaded;
  static inline engine::ClassEvent<const Placement&> OnOpen;
  static inline engine::ClassEvent<const Placement&> OnClose;
  static inline engine::ClassEvent<const Placement&> OnRewarded;
  static inline engine::ClassEvent<const Placement&> OnRewardedFailed;

  static inline bool skipInterstitial = false;
  static inline bool setConsent = false;
  static inline bool consentEnabled = false;
  static inline Clock::time_point lastAdWatch = Clock::time_point::min();
  static inline Clock::time_point lastRewardedAdWatch = Clock::time_point::min();
  static inline float interstitialDelay = 0.f;  // seconds; the remote configuration sets it
  static inline float rewardedDelay = 0.f;      // seconds
  static inline bool isInitialized = false;     // the network has finished initialising
  // Replaces the device clock in tests; empty: the device clock.
  static inline std::function<Clock::time_point()> clockOverride;

  static Advertisement* Instance() { return instance_; }
  static bool IsInitialized() { return isInitialized; }

  // The placements the game asks for by name, with this build's ad units.
  static std::vector<Placement> DefaultPlacements();
  // Takes the test mode, the test units and the network's settings from the service settings.
  void Configure(const ServiceSettings& settings);

  // Stores the game manager and starts the initialisation (it waits for the consent answer).
  // `completedLevels` gives the completed-levels count the level rule reads.
  static void Initialize(GameManager* gameManager, std::function<int()> completedLevels);
  static void SetConsent(bool consent);
  static bool Consent() { return consentEnabled; }
  static void SkipInterstitial(bool skip) { skipInterstitial = skip; }
  static void RequestAll();
  static Placement* GetPlacement(const std::string& name);
  // The named placement is ready under every rule (false, with the not-found line, when absent).
  static bool IsReady(const std::string& name);
  static void Show(const std::string& name);
  static void Show(const std::string& name, std::function<void(bool)> success, bool delayed,
                   bool countLevelsToShow);
  static void HideAll();
  static void Destroy();
  // The device's local clock.
  static Clock::time_point Now();

  // Ads that opened since the last reset, by kind (Banner, Interstitial, Rewarded, ...).
  static int OpenedCount(Placement::Type type) { return opened_[static_cast<size_t>(type)]; }
  // Rewarded ads whose reward was earned since the last reset.
  static int RewardedCount() { return rewardedCount_; }
  // Forgets the instance, the handlers and the flags (the game scene is torn down, or a test ends).
  static void Shutdown();

  AdNetwork* Network() const { return network_.get(); }

  void OnCreate() override;
  void OnFrame() override;
  void OnDestroy() override;
  void RemapHandles(const engine::RemapTable& table) override;

 private:
  void Present(AdNetwork::Format format, const std::string& unit, float seconds,
               std::function<void(bool watched)> closed) override;
  engine::Routine InitializeRoutine();
  engine::Routine ShowRoutine(size_t index, bool delayed, bool countLevelsToShow,
                              std::function<void(bool)> success);
  engine::Routine CheckReward(size_t index);
  AdNetwork::Listener MakeListener(size_t index, bool banner);
  void HandleLoaded(size_t index);
  void HandleError(size_t index, const std::string& message);
  void HandleOpen(size_t index);
  void HandleClose(size_t index);
  void HandleReward(size_t index);
  void HandlePaid(size_t index, std::int64_t micros, const std::string& currency);
  std::string UnitFor(const Placement& placement) const;
  size_t IndexOf(const Placement& placement) const;

  static inline Advertisement* instance_ = nullptr;
  static inline std::array<int, 4> opened_{};
  static inline int rewardedCount_ = 0;

  std::shared_ptr<AdNetwork> network_;
  GameManager* gameManager_ = nullptr;
  std::function<int()> completedLevels_;
  bool waitForShowAd_ = false;
  bool showAdResult_ = false;
  engine::RoutineHandle showAdRoutine_{};
  std::string current_;  // the placement on show
  // The ids the banners' loaded listeners hide, read on the network's thread.
  std::vector<std::shared_ptr<std::atomic<AdNetwork::AdId>>> bannerIds_;
};

}  // namespace lightfoot
