/*
 * Drains the playback's commands once a frame and passes each to the bot's own Perform, counting
 * acceptances and refusals.
 */
#include "app/ReplayCommandRunner.h"

#include "app/AutoPlayer.h"
#include "app/ReplayPlayback.h"

namespace lightfoot {

void ReplayCommandRunner::OnFrame() {
  if (!playback) return;
  for (const auto& event : playback->TakeCommands()) {
    if (AutoPlayer::Perform({event.command, event.argument})) {
      ++performed;
    } else {
      ++refused;
    }
  }
}

}  // namespace lightfoot
