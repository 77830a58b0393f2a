/*
 * Runs the rating dialog, with one number, the chosen rating, as its shared state. Opening sets it
 * to five and brings the filled stars in, a star press changes it, and the two buttons pass
 * AppReview either that rating or 0.
 */
#include "ui/ReviewScreen.h"

#include <vector>

#include "engine/Transform.h"

#include "ui/AppReview.h"
#include "ui/ScalePop.h"

namespace lightfoot {

void ReviewScreen::Open() {
  UIScreen::Open();
  rating = 5;
  UpdateRatingStars();
  // The filled stars land one by one as the dialog opens.
  std::vector<engine::SceneObject*> filled;
  for (const auto& handle : ratingStars) {
    engine::SceneObject* star = handle.Get();
    if (!star || star->GetTransform().Children().size() < 2) continue;
    filled.push_back(&star->GetTransform().Children()[1]->GetObject());
  }
  // LandInTurn skips inactive objects, so UpdateRatingStars has to activate the filled children
  // first.
  LandInTurn(filled);
}

void ReviewScreen::UpdateRatingStars() {
  for (size_t i = 0; i < ratingStars.size(); ++i) {
    engine::SceneObject* star = ratingStars[i].Get();
    if (!star) continue;
    const auto& children = star->GetTransform().Children();
    if (children.size() < 2) continue;
    // Star i is filled while i < rating: a rating of 3 fills indices 0 to 2.
    children[1]->GetObject().SetActive(static_cast<int>(i) < rating);
  }
}

void ReviewScreen::Rate(int stars) {
  rating = stars;
  UpdateRatingStars();
}

void ReviewScreen::Rate() {
  if (AppReview* review = appReview.Get()) review->Rate(rating);
}

void ReviewScreen::Later() {
  if (AppReview* review = appReview.Get()) review->Rate(0);
}

}  // namespace lightfoot
