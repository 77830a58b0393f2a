/*
 * Passes the buttons of a lost level on to the game manager. A restart goes through at once, while
 * a skip waits for the advertisement's answer and then a short delayed call before leaving the
 * game. The message is stored apart from its label, so it can be set before the screen opens.
 */
#include "ui/LevelFailedScreen.h"

#include "core/GameManager.h"
#include "services/Advertisement.h"

namespace lightfoot {

namespace {
constexpr const char* SkipInterstitial = "Interstitial_restart";
constexpr float SkipDelay = 0.25f;
}  // namespace

void LevelFailedScreen::FailedMessage(const std::string& text) {
  failedMessage = text;
  if (engine::Text* label = failedMessageText.Get()) label->text = text;
}

void LevelFailedScreen::Open() {
  UIScreen::Open();
  isSkipLevel = false;
  if (engine::Button* button = restartButton.Get()) button->interactable = true;
  if (engine::Text* label = failedMessageText.Get()) label->text = failedMessage;
}

void LevelFailedScreen::Restart() {
  if (gameManager_) gameManager_->Restart();
}

void LevelFailedScreen::Skip() {
  if (isSkipLevel) return;
  // Set before the advertisement is requested, so a further press returns above; Open clears it
  // again.
  isSkipLevel = true;
  // Without an interstitial ready the result is a failure at once; either way the skip goes on.
  engine::Handle<LevelFailedScreen> self(this);
  Advertisement::Show(
      SkipInterstitial,
      [self](bool) {
        // The answer can come after the screen is gone, hence the handle.
        if (LevelFailedScreen* screen = self.Get()) {
          screen->Invoke("SkipLevel", SkipDelay, [screen] { screen->SkipLevel(); });
        }
      },
      true, true);
}

void LevelFailedScreen::SkipLevel() {
  if (gameManager_) gameManager_->LeaveGame();
}

void LevelFailedScreen::OnRewarded() {
  if (gameManager_) gameManager_->NextLevel();
}

void LevelFailedScreen::OnRewardedFailed() {
  if (gameManager_) gameManager_->Restart();
}

}  // namespace lightfoot
