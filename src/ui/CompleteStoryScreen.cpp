/*
 * Offers the store or a dismissal, and hides both buttons once either is chosen.
 */
#include "ui/CompleteStoryScreen.h"

#include "engine/App.h"
#include "engine/SceneObject.h"

#include "core/GameManager.h"
#include "services/AnalyticEvents.h"
#include "ui/AppReview.h"

namespace lightfoot {

void CompleteStoryScreen::Open() {
  UIScreen::Open();
  // Continue switches both buttons off, so each opening has to bring them back.
  if (engine::Button* button = goToStore.Get()) button->GetObject().SetActive(true);
  if (engine::Button* button = dismiss.Get()) button->GetObject().SetActive(true);
  if (gameManager_) gameManager_->PlayMenuMusic(true);
}

void CompleteStoryScreen::Continue(bool openStore) {
  if (openStore) {
    // Reported even when there is no AppReview to give an address.
    AnalyticEvents::ReportEvent("no_levels_feedback");
    if (AppReview* review = appReview.Get()) engine::App::OpenUrl(review->GetStoreUrl());
  }
  if (engine::Button* button = goToStore.Get()) button->GetObject().SetActive(false);
  if (engine::Button* button = dismiss.Get()) button->GetObject().SetActive(false);
}

}  // namespace lightfoot
