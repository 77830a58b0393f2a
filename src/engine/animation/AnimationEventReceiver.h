#pragma once

#include <string_view>

#include "engine/Component.h"

namespace engine {

// A component that hears the events of the clips played on its object (by an Animator or an
// Animation clip player on the same object).
class AnimationEventReceiver : public Component {
 public:
  virtual void OnClipEvent(std::string_view function, std::string_view argument) = 0;
};

}  // namespace engine
