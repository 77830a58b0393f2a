#include "ui/CompleteStoryScreen.h"

#include "engine/SceneObject.h"

#include "core/GameManager.h"
#include "services/AnalyticEvents.h"

namespace lightfoot {

void CompleteStoryScreen::Open() {
  UIScreen::Open();
  if (engine::Button* button = goToStore.Get()) button->GetObject().SetActive(true);
  if (engine::Button* button = dismiss.Get()) button->GetObject().SetActive(true);
  if (gameManager_) gameManager_->PlayMenuMusic(true);
}

void CompleteStoryScreen::Continue(bool openStore) {
  // The store address belongs to the rate reminder; until it has one only the event is reported.
  if (openStore) AnalyticEvents::ReportEvent("no_levels_feedback");
  if (engine::Button* button = goToStore.Get()) button->GetObject().SetActive(false);
  if (engine::Button* button = dismiss.Get()) button->GetObject().SetActive(false);
}

}  // namespace lightfoot
