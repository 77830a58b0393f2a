#pragma once

#include "engine/Component.h"

namespace lightfoot {

// The rate-the-app reminder. The game counts finished levels here; the reminder's own timing and
// screen come with it.
class AppReview final : public engine::ComponentOf<AppReview> {
 public:
  void RepeatCounter() { ++levelsSinceReminder; }

  int levelsSinceReminder = 0;
};

}  // namespace lightfoot
