/*
 * Turns a matching clip event into OnAnimationEvent, dropping the argument.
 */
#include "objects/AnimationEventTrigger.h"

namespace lightfoot {

void AnimationEventTrigger::OnClipEvent(std::string_view function, std::string_view /*argument*/) {
  if (function == "OnAnimationEvent") OnAnimationEvent();
}

}  // namespace lightfoot
