#pragma once

#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/ClassEvent.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "engine/SceneObject.h"
#include "engine/Subscription.h"

#include "core/GameState.h"
#include "core/ScreenNavigator.h"
#include "ui/CameraState.h"
#include "ui/UIScreen.h"

namespace engine {
class Animator;
class Camera;
}  // namespace engine

namespace lightfoot {

class AppReview;
class GameData;
class GameManager;
class SoundManager;

// The screen manager: finds the screens (direct children of its object) at start-up, is the only
// place that opens and closes them (showing one closes the others), follows the game state, runs
// the first-run chain and the death sequence, and switches between the main and the death camera.
// After every change it writes the open screens to the crash keys "previous_screens" and
// "active_screens". The game manager asks for screens through ScreenNavigator, which it
// implements.
class UIManager final : public engine::ComponentOf<UIManager, ScreenNavigator> {
 public:
  static UIManager* Instance() { return instance_; }
  // Raised on every real change of the camera state: new, previous.
  static inline engine::ClassEvent<CameraState, CameraState> OnChangeCameraState;

  engine::Handle<engine::SceneObject> addMoneyVew;      // activated by Initialize
  engine::Handle<engine::Component> swipeRenderer;      // the finger trail; enabled only in Play
  std::vector<engine::Handle<engine::Camera>> cameras;  // 0: main, 1: death camera
  engine::Handle<engine::Animator> deathCameraAnimator;
  engine::Handle<AppReview> appReview;  // the rate reminder, counting the level advances
  float gameOverDelayTime = 2.f;  // seconds between the death screen and the level-failed screen
  // Registered screens, in registration order. They live as long as the manager (its children).
  std::vector<engine::Handle<UIScreen>> screens;

  void Initialize(GameData* gameData, GameManager* gameManager, SoundManager* soundManager);
  bool IsInitialized() const { return isInitialized_; }

  // The registered screen of exactly type T (the last one when several), or null.
  template <typename T>
  T* GetScreen() const {
    return static_cast<T*>(FindScreen(T::Name));
  }

  // Shows the screen of type T and closes the other screens that are open.
  template <typename T>
  void ShowScreen() {
    ShowPicked([](const UIScreen* screen) { return screen->ScreenName() == T::Name; },
               /*closeOnlyOpen=*/true);
  }
  // Shows `screen` and closes every other screen, open or not.
  void ShowScreen(UIScreen* screen);
  void Show(UIScreen* screen) { ShowScreen(screen); }
  // Shows a set of screens at once (restoring the screens of before the connection screen).
  void ShowScreen(const std::vector<engine::Handle<UIScreen>>& requested);

  // Opens `screen` over the screens on show without closing them or counting it among the
  // active screens (the pause overlay, the settings): the next ShowScreen closes it as it closes
  // every open screen.
  void OpenOverlay(UIScreen* screen);
  void CloseOverlay(UIScreen* screen);

  const std::vector<engine::Handle<UIScreen>>& ActiveScreens() const { return activeScreens_; }
  // The active screens' names joined by ", ".
  std::string GetActiveScreens() const;

  CameraState GetCameraState() const { return cameraState_; }
  void SetCameraState(CameraState value);

  void OnChangeGameState(GameState state, GameState previousState);

  // What the game manager asks of the screens.
  void ShowScreen(Screen screen) override;
  bool IsActive(Screen screen) const override;
  bool IsOpen(Screen screen) const override;
  void ShowConnectionScreen() override;
  bool ShowScreensBeforeConnection() override;
  void ShowMoneyGain(int amount) override;
  void RefreshMoney(int money) override;
  void ShowLevelTimer(bool show) override;
  void UpdateBonusKeys(int keys) override;
  void UpdateBonusMoney() override;
  void OfferMoreKeys() override;
  void FinishBonusCases() override;
  bool IsUnlockingSkin() const override;
  void CountTowardsReview() override;

  void OnCreate() override;
  void OnDestroy() override;
  auto HandleFields() {
    return std::tie(addMoneyVew, swipeRenderer, cameras, deathCameraAnimator, appReview, screens);
  }

 private:
  // The registered screen of that type name (the last one when several), or null.
  UIScreen* FindScreen(std::string_view typeName) const;
  void ShowPicked(const std::function<bool(const UIScreen*)>& picked, bool closeOnlyOpen);
  void FirstRunChain();
  // The screens the game shows on entering `state` (the table of the state changes).
  void ShowStateScreens(GameState state);
  // The type name of the screen a request names.
  static std::string_view TypeNameOf(Screen screen);
  engine::Routine LevelFailedRoutine();

  static inline UIManager* instance_ = nullptr;

  // The managers live on other objects of the same scene; handles, so one destroyed before the
  // screen manager reads as empty instead of dangling.
  engine::Handle<GameData> gameData_;
  engine::Handle<GameManager> gameManager_;
  engine::Handle<SoundManager> soundManager_;
  std::vector<engine::Handle<UIScreen>> activeScreens_;
  std::vector<engine::Handle<UIScreen>> screensBeforeConnectionScreen_;
  CameraState cameraState_ = CameraState::Main;
  bool isInitialized_ = false;
  engine::Subscription stateSubscription_;
};

}  // namespace lightfoot
