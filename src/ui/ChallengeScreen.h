#pragma once

#include <tuple>

#include "engine/Handle.h"
#include "engine/ui/Text.h"

#include "ui/UIScreen.h"

namespace lightfoot {

// A friend's challenge, opened from a code (the command line or a link): the score to beat on
// the friend's run, then that run, or back to the menu.
class ChallengeScreen final : public ScreenOf<ChallengeScreen> {
 public:
  static constexpr const char* Name = "ChallengeScreen";

  engine::Handle<engine::Text> scoreToBeat;
  engine::Handle<engine::Text> runName;
  auto HandleFields() { return std::tie(scoreToBeat, runName); }

  void Open() override;
  void Play();
  void Back();
};

}  // namespace lightfoot
