#pragma once

#include <tuple>
#include <vector>

#include "engine/Handle.h"
#include "engine/SceneObject.h"

#include "ui/UIScreen.h"

namespace lightfoot {

class AppReview;

// The rating dialog of the rate reminder: five stars (each star's child at index 1 is its filled
// look), a rate and a later button. Opens at five stars.
class ReviewScreen final : public ScreenOf<ReviewScreen> {
 public:
  static constexpr const char* Name = "ReviewScreen";

  engine::Handle<AppReview> appReview;
  std::vector<engine::Handle<engine::SceneObject>> ratingStars;
  int rating = 5;

  void Open() override;
  // A star button: 1 to 5.
  void Rate(int stars);
  // The rate button.
  void Rate();
  // The later button.
  void Later();
  void UpdateRatingStars();

  auto HandleFields() { return std::tie(appReview, ratingStars); }
};

}  // namespace lightfoot
