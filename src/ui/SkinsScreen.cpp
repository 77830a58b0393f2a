#include "ui/SkinsScreen.h"

#include "core/GameManager.h"

namespace lightfoot {

void SkinsScreen::Back() const {
  if (gameManager_) gameManager_->CloseSkinsScreen();
}

}  // namespace lightfoot
