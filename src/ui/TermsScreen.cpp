/*
 * Button handlers that forward each choice to the game manager and do nothing while its handle is
 * empty.
 */
#include "ui/TermsScreen.h"

#include "core/GameManager.h"

namespace lightfoot {

void TermsScreen::Accept() {
  if (gameManager_) gameManager_->AcceptTerms();
}

void TermsScreen::ShowTerms() {
  if (gameManager_) gameManager_->ShowTerms();
}

void TermsScreen::ShowPrivacyPolicy() {
  if (gameManager_) gameManager_->ShowPrivacyPolicy();
}

}  // namespace lightfoot
