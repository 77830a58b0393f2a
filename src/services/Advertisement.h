#pragma once

#include <string>

#include "engine/Event.h"

namespace lightfoot {

class GameManager;

// The advertising front of the game: placements by name, the interstitial pause and the open
// event. The ad network behind it (test mode, loading on a worker) is added with the advertising
// screens; until then no placement loads and nothing opens.
class Advertisement {
 public:
  struct Placement {
    enum class Type { Banner = 0, Interstitial = 1, Rewarded = 2, ReawrdedInterstitial = 3 };
    std::string name;
    Type type = Type::Banner;
  };

  // Raised when a placement opens (on the main thread).
  static inline engine::Event<const Placement&> OnOpen;
  // Raised when a placement closes (on the main thread).
  static inline engine::Event<const Placement&> OnClose;
  // Minimum seconds between two interstitials.
  static inline float interstitialDelay = 10.f;

  static void Init(GameManager* gameManager) {
    gameManager_ = gameManager;
    initialized_ = true;
  }
  static bool IsInitialized() { return initialized_; }
  // The player's answer to the personalised-advertising question.
  static void SetConsent(bool consent) { consent_ = consent; }
  static bool Consent() { return consent_; }
  // Whether the named placement has an advertisement ready to show; never without a network.
  static bool IsReady(const std::string& /*placement*/) { return false; }
  // Requests every placement; nothing to load without an ad network.
  static void RequestAll() {}
  // Forgets the game manager (the game scene is torn down).
  static void Shutdown() {
    gameManager_ = nullptr;
    initialized_ = false;
    OnOpen.Clear();
    OnClose.Clear();
  }

 private:
  static inline GameManager* gameManager_ = nullptr;
  static inline bool initialized_ = false;
  static inline bool consent_ = false;
};

}  // namespace lightfoot
