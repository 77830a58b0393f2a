/*
 * Offers the bonus round, holds the refusal button back at each opening, and passes the choice to
 * the game manager; without a manager a press does nothing.
 */
#include "ui/BonusGameScreen.h"

#include "engine/SceneObject.h"

#include "core/GameManager.h"

namespace lightfoot {

void BonusGameScreen::Open() {
  UIScreen::Open();
  if (engine::Button* button = noThanksButton.Get()) button->GetObject().SetActive(false);
  // A timer left from an earlier opening could otherwise show the button too soon.
  CancelInvoke("ShowNoThanks");
  Invoke("ShowNoThanks", 2.f, [this] { ShowNoThanks(); });
}

void BonusGameScreen::ShowNoThanks() {
  if (engine::Button* button = noThanksButton.Get()) button->GetObject().SetActive(true);
}

void BonusGameScreen::Play() {
  if (GameManager* manager = GameManager::Instance()) manager->OpenBonusCases();
}

void BonusGameScreen::NoThanks() {
  if (GameManager* manager = GameManager::Instance()) manager->SkipBonusGame();
}

}  // namespace lightfoot
