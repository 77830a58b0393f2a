/*
 * Routes the back and menu keys each frame and decides whether keys steer the focus. Back tries
 * its targets in a fixed order and stops at the first that applies: open settings, a paused game,
 * a game that can pause, a button that leads back, fullscreen, and last quitting from the start
 * screen.
 */
#include "ui/MenuKeys.h"

#include <array>
#include <string_view>

#include "engine/App.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/ui/Button.h"

#include "core/GameManager.h"
#include "ui/PauseScreen.h"
#include "ui/SettingsScreen.h"
#include "ui/StartScreen.h"
#include "ui/UIManager.h"

namespace lightfoot {

namespace {

// The names the screens give their way back, most specific first.
constexpr std::array<std::string_view, 7> BackButtonNames = {
    "BackButton",  "CancelButton",  "NoThanksButton", "SkipButton",
    "LaterButton", "DismissButton", "CloseButton"};

}  // namespace

bool MenuKeys::IsPlaying() const {
  const UIManager* manager = ui.Get();
  const PauseScreen* pause = manager ? manager->GetScreen<PauseScreen>() : nullptr;
  // An open pause screen counts as not playing even in the Play state, so its buttons can be
  // reached by keys.
  return GameManager::CurrentState() == GameState::Play && !(pause && pause->IsOpen());
}

void MenuKeys::OnFrame() {
  // Read by the navigator in this frame and by the backend for the keys of the next one.
  const bool steer = !IsPlaying();
  if (engine::FocusNavigator* focus = navigator.Get()) focus->steering = steer;
  engine::Engine::Current().GetInput().keysSteerFocus = steer;
  // When both keys go down in one frame, only Back is handled.
  if (engine::Input::GetKeyDown(engine::Key::Back)) {
    Back();
  } else if (engine::Input::GetKeyDown(engine::Key::Menu)) {
    Menu();
  }
}

void MenuKeys::Back() {
  UIManager* manager = ui.Get();
  if (!manager) return;
  if (SettingsScreen* settings = manager->GetScreen<SettingsScreen>();
      settings && settings->IsOpen()) {
    settings->Back();
    return;
  }
  PauseScreen* pause = manager->GetScreen<PauseScreen>();
  if (pause && pause->IsPaused()) {
    // While the pause screen is counting, Back pauses again instead of resuming.
    if (pause->IsCounting()) {
      pause->Pause();
    } else {
      pause->Resume();
    }
    return;
  }
  if (pause && pause->CanPause()) {
    pause->Pause();
    return;
  }
  const std::vector<engine::SceneObject*> reachable = engine::FocusNavigator::Focusable();
  // Names form the outer loop so that their rank decides, not the order of the objects: a
  // reachable BackButton is clicked before a CloseButton listed ahead of it. An object with a
  // matching name but no Button is passed over.
  for (std::string_view name : BackButtonNames) {
    for (engine::SceneObject* object : reachable) {
      if (object->name != name) continue;
      if (engine::Button* button = object->GetComponent<engine::Button>()) {
        button->Click();
        return;
      }
    }
  }
  // Only the start screen, the game's first menu, is left by going back.
  const StartScreen* start = manager->GetScreen<StartScreen>();
  // Fullscreen is left first, so on the start screen it takes a second press to quit.
  if (engine::App::IsFullscreen()) {
    engine::App::SetFullscreen(false);
  } else if (start && start->IsOpen()) {
    engine::App::Quit();
  }
}

void MenuKeys::Menu() {
  UIManager* manager = ui.Get();
  PauseScreen* pause = manager ? manager->GetScreen<PauseScreen>() : nullptr;
  if (!pause) return;
  if (pause->IsPaused()) {
    pause->Resume();
  } else if (pause->CanPause()) {
    pause->Pause();
  }
}

}  // namespace lightfoot
