#include "ui/BonusCaseScreen.h"

#include "core/GameManager.h"

namespace lightfoot {

void BonusCaseScreen::Leave() {
  if (gameManager_) gameManager_->CloseBonusGame();
}

}  // namespace lightfoot
