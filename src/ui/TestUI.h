#pragma once

#include <tuple>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/SceneObject.h"
#include "engine/animation/Animator.h"
#include "engine/ui/Text.h"

namespace lightfoot {

class GameManager;

// A debug overlay: the clip the player's animation controller plays on layer 0, its speed and
// the game manager's running flag, refreshed each frame. Registers itself as Instance when
// created. The game scene builds it hidden; the program's --debug switch shows it.
class TestUI final : public engine::ComponentOf<TestUI> {
 public:
  static TestUI* Instance() { return instance_; }

  engine::Handle<engine::Text> animatorClip;
  engine::Handle<engine::Text> animatorSpeed;
  engine::Handle<engine::Text> isRunning;
  // The controller read; when empty (the skin model that carries it is made, and replaced, at
  // run time) the first live animator under `player` is taken.
  engine::Handle<engine::Animator> playerAnimator;
  engine::Handle<engine::SceneObject> player;
  engine::Handle<GameManager> gameManager;

  void OnCreate() override { instance_ = this; }
  void OnDestroy() override {
    if (instance_ == this) instance_ = nullptr;
  }
  void OnFrame() override;
  auto HandleFields() {
    return std::tie(animatorClip, animatorSpeed, isRunning, playerAnimator, player, gameManager);
  }

 private:
  static inline TestUI* instance_ = nullptr;
};

}  // namespace lightfoot
