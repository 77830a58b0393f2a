#pragma once

#include <string_view>

#include "engine/Event.h"
#include "engine/animation/AnimationEventReceiver.h"

namespace lightfoot {

// Runs its wired actions when an animation calls OnAnimationEvent (a clip event named
// "OnAnimationEvent" on the same object does).
class AnimationEventTrigger
    : public engine::ComponentOf<AnimationEventTrigger, engine::AnimationEventReceiver> {
 public:
  engine::Event<> animationEvent;

  void OnAnimationEvent() { animationEvent.Invoke(); }
  void OnClipEvent(std::string_view function, std::string_view argument) override;
};

}  // namespace lightfoot
