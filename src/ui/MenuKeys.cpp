#include "ui/MenuKeys.h"

#include "engine/App.h"
#include "engine/Input.h"
#include "engine/Remap.h"

#include "ui/PauseScreen.h"
#include "ui/UIManager.h"

namespace lightfoot {

void MenuKeys::RemapHandles(const engine::RemapTable& table) { table.Remap(ui); }

void MenuKeys::OnFrame() {
  if (engine::Input::GetKeyDown(engine::Key::Back)) {
    Back();
  } else if (engine::Input::GetKeyDown(engine::Key::Menu)) {
    Menu();
  }
}

bool MenuKeys::Back() {
  UIManager* manager = ui.Get();
  PauseScreen* pause = manager ? manager->GetScreen<PauseScreen>() : nullptr;
  if (pause && pause->IsPaused()) {
    if (pause->IsCounting()) {
      pause->Pause();
    } else {
      pause->Resume();
    }
    return true;
  }
  if (pause && pause->CanPause()) {
    pause->Pause();
    return true;
  }
  if (engine::App::IsFullscreen()) {
    engine::App::SetFullscreen(false);
  } else {
    engine::App::Quit();
  }
  return true;
}

bool MenuKeys::Menu() {
  UIManager* manager = ui.Get();
  PauseScreen* pause = manager ? manager->GetScreen<PauseScreen>() : nullptr;
  if (!pause) return false;
  if (pause->IsPaused()) {
    pause->Resume();
    return true;
  }
  if (pause->CanPause()) {
    pause->Pause();
    return true;
  }
  return false;
}

}  // namespace lightfoot
