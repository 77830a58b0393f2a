/*
 * Presents the challenge that GameModes holds as pending and forwards the player's choice to it.
 * The screen keeps no copy, so each Open reads the score and the seed afresh.
 */
#include "ui/ChallengeScreen.h"

#include <fmt/format.h>

#include "core/GameManager.h"
#include "core/GameModes.h"
#include "ui/Icons.h"
#include "ui/LocalizedText.h"

namespace lightfoot {

void ChallengeScreen::Open() {
  UIScreen::Open();
  GameModes* modes = gameManager_ ? gameManager_->modes.Get() : nullptr;
  // With nothing pending the screen is open all the same, and its labels keep their earlier text.
  if (!modes || !modes->PendingChallenge()) return;
  const Challenge& challenge = *modes->PendingChallenge();
  if (engine::Text* score = scoreToBeat.Get()) {
    SetPlainText(*score, fmt::format("{0} {1}", icons::Trophy, challenge.score));
  }
  if (engine::Text* run = runName.Get()) SetCaption(*run, Caption("challenge.run", challenge.seed));
}

void ChallengeScreen::Play() {
  if (GameModes* modes = gameManager_ ? gameManager_->modes.Get() : nullptr) {
    modes->PlayChallenge();
  }
}

void ChallengeScreen::Back() {
  if (GameModes* modes = gameManager_ ? gameManager_->modes.Get() : nullptr) {
    modes->DropChallenge();
  }
  if (gameManager_) gameManager_->ShowStartScreen();
}

}  // namespace lightfoot
