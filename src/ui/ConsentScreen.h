#pragma once

#include <string>

#include "ui/UIScreen.h"

namespace lightfoot {

// The personalised-advertising question of the first run; its two buttons answer yes or no.
class ConsentScreen final : public ScreenOf<ConsentScreen> {
 public:
  static constexpr const char* Name = "ConsentScreen";

  void Accept(bool accept);
};

}  // namespace lightfoot
