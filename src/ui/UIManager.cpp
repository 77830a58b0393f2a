/*
 * Turns requests and game state changes into screens opened and closed. Initialize has to run
 * first: it registers the screens, hands them the managers and subscribes to the state event. From
 * then on a state change passes through OnChangeGameState to ShowStateScreens, which shows a
 * screen, walks the first-run chain or starts the death routine. Each ShowScreen form ends in
 * ShowPicked, which keeps the active list in step; overlays bypass that list. The connection
 * screen works from a saved copy of it.
 */
#include "ui/UIManager.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/Log.h"
#include "engine/StoredSettings.h"
#include "engine/animation/Animator.h"
#include "engine/render/Camera.h"

#include "core/ConnectionCheck.h"
#include "core/GameManager.h"
#include "core/GameModes.h"
#include "core/RunState.h"
#include "save/GameData.h"
#include "services/Advertisement.h"
#include "services/FirebaseManager.h"
#include "services/SoundManager.h"
#include "ui/AddMoneyView.h"
#include "ui/AppReview.h"
#include "ui/BonusCaseScreen.h"
#include "ui/BonusGameScreen.h"
#include "ui/ChallengeScreen.h"
#include "ui/CompleteStoryScreen.h"
#include "ui/ConnectionScreen.h"
#include "ui/ConsentScreen.h"
#include "ui/DeathScreen.h"
#include "ui/GameScreen.h"
#include "ui/InitialScreen.h"
#include "ui/LevelCompleteScreen.h"
#include "ui/LevelFailedScreen.h"
#include "ui/NextLocationScreen.h"
#include "ui/RunResultScreen.h"
#include "ui/SkinTrialScreen.h"
#include "ui/SkinUnlockedScreen.h"
#include "ui/SkinsScreen.h"
#include "ui/StartScreen.h"
#include "ui/TermsScreen.h"
#include "util/Saturating.h"

namespace lightfoot {

namespace {
constexpr const char* LevelFailedRoutineName = "LevelFailed";
}  // namespace

void UIManager::OnCreate() { instance_ = this; }

// Clears the pointer only while it is still this manager's, so a manager created before this one
// is destroyed stays registered.
void UIManager::OnDestroy() {
  if (instance_ == this) instance_ = nullptr;
}

void UIManager::Initialize(GameData* gameData, GameManager* gameManager,
                           SoundManager* soundManager) {
  gameData_ = gameData;
  gameManager_ = gameManager;
  soundManager_ = soundManager;
  if (engine::SceneObject* view = addMoneyVew.Get()) view->SetActive(true);
  activeScreens_.clear();

  screens.clear();
  engine::Transform& own = GetObject().GetTransform();
  for (size_t i = 0; i < own.ChildCount(); ++i) {
    // Looks at direct children only; a child without a UIScreen is passed over, and a screen
    // nested deeper is not registered.
    if (UIScreen* screen = own.GetChild(i)->GetObject().GetComponent<UIScreen>()) {
      screens.emplace_back(screen);
    }
  }

  // Every screen gets the same context, so no list here names the screens.
  const ScreenContext context{gameManager_, gameData_, soundManager_, this};
  // All screens are initialised before the first is closed, because an overridden Close, or a
  // callback it runs, may need the managers from the context.
  for (const auto& handle : screens) {
    if (UIScreen* screen = handle.Get()) screen->Init(context);
  }

  // Close also runs on screens that count as closed already, since a scene may leave their objects
  // active. That gives every screen the same hidden start.
  for (const auto& handle : screens) {
    if (UIScreen* screen = handle.Get()) screen->Close();
  }
  // Subscribed last, so a state change cannot show a screen that has not had its Init and first
  // Close.
  stateSubscription_.Subscribe(
      GameManager::OnChangeGameState,
      [this](GameState state, GameState previous) { OnChangeGameState(state, previous); });
  isInitialized_ = true;
}

std::string UIManager::GetActiveScreens() const {
  std::string text;
  for (const auto& handle : activeScreens_) {
    if (UIScreen* screen = handle.Get()) text += fmt::format("{0}, ", screen->ScreenName());
  }
  // Each name added its own separator, so the last one is cut: "A, B, " becomes "A, B". With no
  // active screen the text is empty and the resize is skipped.
  if (text.find(", ") != std::string::npos) text.resize(text.size() - 2);
  return text;
}

// Walks the screens in registration order, so closing and opening interleave. With A, B and C
// registered, A and C open and B picked, the calls are A.Close, B.Open, C.Close. An opening screen
// therefore cannot count on the others being closed yet.
void UIManager::ShowPicked(const std::function<bool(const UIScreen*)>& picked, bool closeOnlyOpen) {
  FirebaseManager::SetCustomKey("previous_screens", GetActiveScreens());
  // Walk a copy: a screen's Open or Close may show other screens.
  const std::vector<engine::Handle<UIScreen>> registered = screens;
  for (const auto& handle : registered) {
    UIScreen* screen = handle.Get();
    if (!screen) continue;
    if (picked(screen)) {
      // Listed before Open runs, so code reached from Open already finds the screen active. The
      // closing branch likewise removes the entry before calling Close.
      activeScreens_.push_back(handle);
      screen->Open();
      continue;
    }
    auto it = std::find_if(activeScreens_.begin(), activeScreens_.end(),
                           [screen](const auto& active) { return active.Get() == screen; });
    if (it != activeScreens_.end()) activeScreens_.erase(it);
    // Asks the screen itself and not the active list, because an overlay is open without being
    // listed. With closeOnlyOpen false, Close and its OnClose callback also run for screens
    // already closed.
    if (!closeOnlyOpen || screen->IsOpen()) screen->Close();
  }
  FirebaseManager::SetCustomKey("active_screens", GetActiveScreens());
}

// A null pointer matches no candidate, so it closes every registered screen and opens none.
void UIManager::ShowScreen(UIScreen* screen) {
  ShowPicked([screen](const UIScreen* candidate) { return candidate == screen; },
             /*closeOnlyOpen=*/false);
}

void UIManager::ShowScreen(const std::vector<engine::Handle<UIScreen>>& requested) {
  std::string names;
  for (const auto& handle : requested) {
    if (UIScreen* screen = handle.Get()) names += screen->ScreenName();
  }
  engine::Log::Info("{0} => {1}", GetActiveScreens(), names);
  ShowPicked(
      [&requested](const UIScreen* candidate) {
        // Candidates are never null here, so a requested handle that has gone empty matches
        // nothing and is simply left out.
        return std::any_of(requested.begin(), requested.end(),
                           [candidate](const auto& handle) { return handle.Get() == candidate; });
      },
      /*closeOnlyOpen=*/false);
}

// The IsOpen test keeps a repeated request from running Open and its OnOpen callback a second
// time.
void UIManager::OpenOverlay(UIScreen* screen) {
  if (screen && !screen->IsOpen()) screen->Open();
}

void UIManager::CloseOverlay(UIScreen* screen) {
  if (screen && screen->IsOpen()) screen->Close();
}

void UIManager::SetCameraState(CameraState value) {
  // Setting the current state again does nothing: the animation does not restart and no event is
  // raised.
  if (value == cameraState_) return;
  for (const auto& handle : cameras) {
    if (engine::Camera* camera = handle.Get()) camera->SetEnabled(false);
  }
  engine::Camera* mainCamera = cameras.size() > 0 ? cameras[0].Get() : nullptr;
  engine::Camera* deathCamera = cameras.size() > 1 ? cameras[1].Get() : nullptr;
  // Every state except Main uses the death camera, including None.
  if (engine::Camera* live = value == CameraState::Main ? mainCamera : deathCamera) {
    live->SetEnabled(true);
  }
  if (deathCamera) {
    // None copies the main camera's field of view, so the switch of camera does not change the
    // zoom. The other states, and None without a main camera, use 80.
    deathCamera->fieldOfView =
        value == CameraState::None && mainCamera ? mainCamera->fieldOfView : 80.f;
  }
  if (value != CameraState::Main) {
    if (engine::Animator* animator = deathCameraAnimator.Get()) {
      animator->Play(CameraStateName(value));
    }
  }
  const CameraState previous = cameraState_;
  // Listeners run before the new state is stored: GetCameraState still returns the previous value
  // inside them, so they should use the arguments.
  OnChangeCameraState.Invoke(value, previous);
  cameraState_ = value;
}

void UIManager::OnChangeGameState(GameState state, GameState /*previousState*/) {
  if (engine::Component* trail = swipeRenderer.Get()) trail->SetEnabled(state == GameState::Play);
  // While the connection is lost its screen stays in front: the screens of the new state go
  // behind it and are the ones that come back with the connection (not those of the state left,
  // such as the HUD of a level quit to the menu).
  const bool waitingForConnection = IsActive(Screen::Connection);
  ShowStateScreens(state);
  // Needed only when the new state's screens have replaced the connection screen. Showing it again
  // saves those screens as the ones to restore; if the state changed no screens, the earlier saved
  // list stays.
  if (waitingForConnection && !IsActive(Screen::Connection)) ShowConnectionScreen();
}

void UIManager::ShowStateScreens(GameState state) {
  switch (state) {
    case GameState::Play:
      ShowScreen<GameScreen>();
      break;
    case GameState::LevelFailed:
      // Stopping by name first means a second failure restarts the sequence, with no two copies
      // switching screens and cameras together.
      StopRoutine(LevelFailedRoutineName);
      StartRoutine(LevelFailedRoutine(), LevelFailedRoutineName);
      break;
    case GameState::LevelComplete:
      // With an elevator ending the current screens stay up and nothing is shown here, unless the
      // test button was pressed.
      if (gameManager_->Config().endLevelWithElevator && !gameManager_->IsTestButtonPressed) break;
      ShowScreen<LevelCompleteScreen>();
      break;
    case GameState::Start:
      if (!gameManager_->IsRestarting) FirstRunChain();
      break;
    case GameState::None:
    case GameState::Pause:
      break;
  }
}

void UIManager::FirstRunChain() {
  engine::StoredSettings& settings = engine::CurrentSettings();
  // Only the presence of the key counts. Each missing answer shows its screen and leaves, so the
  // chain has to be entered again after the answer is stored.
  if (!settings.HasKey("terms")) {
    ShowScreen<TermsScreen>();
    return;
  }
  if (!settings.HasKey("consent")) {
    ShowScreen<ConsentScreen>();
    return;
  }
  // A stored 0 is a refusal and still counts as answered, so the question is not repeated.
  Advertisement::SetConsent(settings.GetInt("consent") != 0);
  if (gameData_->Progress().completeTutorial) {
    gameManager_->ShowStartScreen();
  } else {
    ShowScreen<InitialScreen>();
  }
  // Reached only with both answers stored, so this chain does not turn on connection checking
  // while the terms or consent screen is waiting.
  if (ConnectionCheck* check = gameManager_->connectionCheck.Get()) {
    check->checkInternetConnection = true;
  }
}

engine::Routine UIManager::LevelFailedRoutine() {
  // A missing run state is treated as TriggerType::None, which still moves to the death camera.
  const RunState* run = gameManager_->runState.Get();
  switch (run ? run->deathType : TriggerType::None) {
    case TriggerType::Laser:
    case TriggerType::Flamer:
      SetCameraState(CameraState::LaserDeath);
      break;
    case TriggerType::Camera:
      SetCameraState(CameraState::CameraDeath);
      break;
    case TriggerType::Poison:
      SetCameraState(CameraState::PoisonDeath);
      break;
    case TriggerType::None:
      SetCameraState(CameraState::None);
      break;
    // These deaths keep whatever camera is live.
    case TriggerType::Wall:
    case TriggerType::Glass:
      break;
  }
  ShowScreen<DeathScreen>();
  co_await engine::WaitForSeconds{gameOverDelayTime};
  // A mode's failed level or run ends on its own result screen.
  const GameModes* modes = gameManager_ ? gameManager_->modes.Get() : nullptr;
  if (modes && modes->InMode()) {
    ShowScreen<RunResultScreen>();
  } else {
    ShowScreen<LevelFailedScreen>();
  }
  SetCameraState(CameraState::Main);
}

// ---- What the game manager asks of the screens

std::string_view UIManager::TypeNameOf(Screen screen) {
  switch (screen) {
    case Screen::Start:
      return StartScreen::Name;
    case Screen::LevelComplete:
      return LevelCompleteScreen::Name;
    case Screen::Skins:
      return SkinsScreen::Name;
    case Screen::SkinUnlocked:
      return SkinUnlockedScreen::Name;
    case Screen::SkinTrial:
      return SkinTrialScreen::Name;
    case Screen::BonusGame:
      return BonusGameScreen::Name;
    case Screen::BonusCase:
      return BonusCaseScreen::Name;
    case Screen::NextLocation:
      return NextLocationScreen::Name;
    case Screen::CompleteStory:
      return CompleteStoryScreen::Name;
    case Screen::Connection:
      return ConnectionScreen::Name;
    case Screen::RunResult:
      return RunResultScreen::Name;
    case Screen::Challenge:
      return ChallengeScreen::Name;
  }
  return {};
}

UIScreen* UIManager::FindScreen(std::string_view typeName) const {
  UIScreen* found = nullptr;
  for (const auto& handle : screens) {
    UIScreen* screen = handle.Get();
    if (screen && screen->ScreenName() == typeName) found = screen;
  }
  return found;
}

// If no registered screen has the requested name, the open screens are still closed and none takes
// their place.
void UIManager::ShowScreen(Screen screen) {
  const std::string_view typeName = TypeNameOf(screen);
  ShowPicked([typeName](const UIScreen* candidate) { return candidate->ScreenName() == typeName; },
             /*closeOnlyOpen=*/true);
}

// Tests membership of the active list, so an overlay gives false here while IsOpen gives true for
// it.
bool UIManager::IsActive(Screen screen) const {
  const UIScreen* found = FindScreen(TypeNameOf(screen));
  return found && std::any_of(activeScreens_.begin(), activeScreens_.end(),
                              [found](const auto& active) { return active.Get() == found; });
}

bool UIManager::IsOpen(Screen screen) const {
  const UIScreen* found = FindScreen(TypeNameOf(screen));
  return found && found->IsOpen();
}

void UIManager::ShowConnectionScreen() {
  // Copied before the switch, because showing the connection screen removes the others from the
  // active list.
  screensBeforeConnectionScreen_ = activeScreens_;
  ShowScreen<ConnectionScreen>();
}

bool UIManager::ShowScreensBeforeConnection() {
  if (screensBeforeConnectionScreen_.empty()) return false;
  ShowScreen(screensBeforeConnectionScreen_);
  return true;
}

void UIManager::ShowMoneyGain(int amount) {
  engine::SceneObject* view = addMoneyVew.Get();
  if (AddMoneyView* gain = view ? view->GetComponent<AddMoneyView>() : nullptr) {
    gain->AddMoney(amount);
  }
}

void UIManager::RefreshMoney(int money) {
  if (auto* screen = GetScreen<LevelCompleteScreen>()) screen->RefreshMoney(money);
}

void UIManager::ShowLevelTimer(bool show) {
  if (auto* screen = GetScreen<GameScreen>()) screen->ShowLevelTimer(show);
}

void UIManager::UpdateBonusKeys(int keys) {
  auto* screen = GetScreen<BonusCaseScreen>();
  // Unlike the other bonus case calls, this one is dropped while the screen is closed.
  if (screen && screen->IsOpen()) screen->UpdateKeysCount(keys);
}

void UIManager::UpdateBonusMoney() {
  if (auto* screen = GetScreen<BonusCaseScreen>()) screen->UpdateMoneyCounter();
}

void UIManager::OfferMoreKeys() {
  if (auto* screen = GetScreen<BonusCaseScreen>()) screen->ShowGetMoreKeys();
}

void UIManager::FinishBonusCases() {
  if (auto* screen = GetScreen<BonusCaseScreen>()) screen->Continue();
}

bool UIManager::IsUnlockingSkin() const {
  const auto* screen = GetScreen<SkinsScreen>();
  return screen && screen->IsUnlocking;
}

void UIManager::CountTowardsReview() {
  if (AppReview* review = appReview.Get()) {
    review->SetRepeatCounter(SaturatingAdd(review->RepeatCounter(), 1));
  }
}

}  // namespace lightfoot
