/*
 * Turns a clip event into an Event call, ignoring other function names.
 */
#include "objects/AnimationEventProvider.h"

namespace lightfoot {

void AnimationEventProvider::OnClipEvent(std::string_view function, std::string_view argument) {
  if (function == "Event") Event(std::string(argument));
}

}  // namespace lightfoot
