/*
 * Holds the game's time while a menu covers play and lets it go after a count. Two flags carry the
 * state: paused_ is set for as long as this screen holds the time, and counting_ marks the count
 * within it. Pause takes the hold, Resume only starts the count, and OnFrame releases the hold
 * when the count runs out. Restarting, quitting and closing go through Release as well, which does
 * nothing once paused_ is cleared.
 */
#include "ui/PauseScreen.h"

#include <cmath>
#include <string>

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Time.h"

#include "core/GameManager.h"
#include "ui/UIManager.h"

namespace lightfoot {

void PauseScreen::Init(const ScreenContext& context) {
  UIScreen::Init(context);
  ui_ = context.ui;
  // Coming back shows the overlay that was opened when the game went away.
  focusSubscription_.Subscribe(GameManager::OnFocus, [this](bool focused) {
    // CanPause is false during the count because paused_ is still set, so counting_ is asked as
    // well to bring the menu back.
    if (!focused && (CanPause() || counting_)) Pause();
  });
  pauseSubscription_.Subscribe(GameManager::OnPause, [this](bool paused) {
    if (paused && (CanPause() || counting_)) Pause();
  });
}

void PauseScreen::OnDestroy() {
  focusSubscription_.Unsubscribe();
  pauseSubscription_.Unsubscribe();
  if (paused_ && engine::Engine::HasCurrent()) engine::Time::SetHeld(false);
  paused_ = false;
}

bool PauseScreen::CanPause() const {
  const GameManager* game = gameManager_.Get();
  // Time already held elsewhere rules out a pause, so Release never lets go of a hold that Pause
  // did not take.
  return !paused_ && game && game->State() == GameState::Play && !engine::Time::IsHeld();
}

void PauseScreen::Pause() {
  if (!paused_) {
    if (!CanPause()) return;
    paused_ = true;
    engine::Time::SetHeld(true);
    if (UIManager* manager = ui_.Get()) {
      manager->OpenOverlay(this);
    } else {
      Open();
    }
  }
  counting_ = false;
  ShowMenu(true);
}

void PauseScreen::Resume() {
  if (!paused_ || counting_) return;
  counting_ = true;
  countLeft_ = countSeconds;
  ShowMenu(false);
  if (engine::Text* label = countLabel.Get()) {
    // Rounded up, so 3.0 and 2.1 both show 3, and 2.0 shows 2.
    label->text = std::to_string(static_cast<int>(std::ceil(countLeft_)));
  }
}

void PauseScreen::OnFrame() {
  if (!counting_) return;
  // The app's clock is needed here, as the game's own is held during the count.
  countLeft_ -= engine::Time::AppDeltaTime();
  // The margin keeps sums of frame times that should make exactly the count from falling short.
  if (countLeft_ > 1e-3f) {
    if (engine::Text* label = countLabel.Get()) {
      label->text = std::to_string(static_cast<int>(std::ceil(countLeft_)));
    }
    return;
  }
  counting_ = false;
  // Released before the overlay closes, so Close finds paused_ cleared and does not release again.
  Release();
  if (UIManager* manager = ui_.Get()) {
    manager->CloseOverlay(this);
  } else {
    Close();
  }
}

void PauseScreen::Restart() {
  if (!paused_) return;
  Release();
  if (UIManager* manager = ui_.Get()) manager->CloseOverlay(this);
  if (GameManager* game = gameManager_.Get()) game->Restart();
}

void PauseScreen::QuitToMenu() {
  if (!paused_) return;
  Release();
  if (UIManager* manager = ui_.Get()) manager->CloseOverlay(this);
  if (GameManager* game = gameManager_.Get()) game->LeaveGame();
}

void PauseScreen::Close() {
  // Closed by another screen being shown: the game must not stay held behind it.
  if (paused_) Release();
  counting_ = false;
  UIScreen::Close();
}

void PauseScreen::Release() {
  if (!paused_) return;
  paused_ = false;
  counting_ = false;
  engine::Time::SetHeld(false);
  engine::Engine::Current().GetInput().IgnorePointerUntilRelease();
}

void PauseScreen::ShowMenu(bool show) {
  if (engine::SceneObject* buttons = menu.Get()) buttons->SetActive(show);
  if (engine::Text* label = countLabel.Get()) label->GetObject().SetActive(!show);
}

}  // namespace lightfoot
