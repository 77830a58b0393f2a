#pragma once

#include <string>
#include <tuple>

#include "engine/Handle.h"
#include "engine/ui/Button.h"

#include "ui/UIScreen.h"

namespace lightfoot {

class AppReview;

// Shown when the last level of the last location is done: an invitation to rate the game, with a
// go-to-store and a dismiss button.
class CompleteStoryScreen final : public ScreenOf<CompleteStoryScreen> {
 public:
  static constexpr const char* Name = "CompleteStoryScreen";

  engine::Handle<AppReview> appReview;  // its store address is the one opened
  engine::Handle<engine::Button> goToStore;
  engine::Handle<engine::Button> dismiss;

  void Open() override;
  // The go-to-store button passes true, the dismiss button false.
  void Continue(bool openStore);

  auto HandleFields() { return std::tie(appReview, goToStore, dismiss); }
};

}  // namespace lightfoot
