#pragma once

#include <string>
#include <string_view>

#include "engine/Event.h"
#include "engine/animation/AnimationEventReceiver.h"

namespace lightfoot {

// Runs its wired actions with a string id when an animation calls Event(id) (a clip event named
// "Event" on the same object does, its argument being the id).
class AnimationEventProvider
    : public engine::ComponentOf<AnimationEventProvider, engine::AnimationEventReceiver> {
 public:
  engine::Event<const std::string&> animationEvent;

  void Event(const std::string& id) { animationEvent.Invoke(id); }
  void OnClipEvent(std::string_view function, std::string_view argument) override;
};

}  // namespace lightfoot
