#pragma once

#include <string>

#include "engine/Handle.h"

namespace engine {
class SceneObject;
template <class T>
class FieldTable;
}  // namespace engine

namespace lightfoot {

// One action a template wires to an event of a component (a trigger's `onEnter`): what to do to
// which object of the same copy. Template files write it as
//   {"target": "Alarm", "action": "Play", "argument": ""}
// and an unknown action is refused when the content loads.
struct WiredCall {
  enum class Action {
    SetActive,  // the target is shown ("true", or empty) or hidden ("false")
    Play,       // the target's particle effect, or its animator's state named by `argument`
    Stop,       // the target's particle effect stops emitting
  };

  engine::Handle<engine::SceneObject> target;
  Action action = Action::SetActive;
  std::string argument;

  static void DescribeFields(engine::FieldTable<WiredCall>& table);
  // Does nothing when the target is gone or lacks what the action needs.
  void Run() const;
};

}  // namespace lightfoot
