#pragma once

#include "engine/Component.h"

namespace lightfoot {

class ReplayPlayback;

// Performs a replay's recorded bot commands in its frame call, where the bot performed them: the
// app creates it where it would have created the bot, so it runs at the bot's place in the frame.
class ReplayCommandRunner final : public engine::ComponentOf<ReplayCommandRunner> {
 public:
  ReplayPlayback* playback = nullptr;  // outlives the scene
  int performed = 0;
  int refused = 0;  // commands the game had nothing to do with: the run went another way

  void OnFrame() override;
};

}  // namespace lightfoot
