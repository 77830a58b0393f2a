/*
 * Whether the how-to page is active is the only state here: Open resets to the title page, and
 * Play reads that flag to choose between turning the page and starting the game.
 */
#include "ui/InitialScreen.h"

#include "core/GameManager.h"

namespace lightfoot {

void InitialScreen::Open() {
  UIScreen::Open();
  if (engine::SceneObject* page = menu.Get()) page->SetActive(true);
  if (engine::SceneObject* page = tutorial.Get()) page->SetActive(false);
  if (gameManager_) gameManager_->PlayMenuMusic(true);
}

void InitialScreen::Play() {
  engine::SceneObject* howTo = tutorial.Get();
  if (howTo && howTo->ActiveSelf()) {
    if (gameManager_) gameManager_->Play();
    return;
  }
  if (engine::SceneObject* page = menu.Get()) page->SetActive(false);
  if (howTo) howTo->SetActive(true);
}

}  // namespace lightfoot
