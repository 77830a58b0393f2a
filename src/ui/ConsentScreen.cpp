/*
 * Passes the player's yes or no to the game manager.
 */
#include "ui/ConsentScreen.h"

#include "core/GameManager.h"

namespace lightfoot {

void ConsentScreen::Accept(bool accept) {
  if (gameManager_) gameManager_->AcceptConsent(accept);
}

}  // namespace lightfoot
