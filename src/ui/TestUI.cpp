/*
 * Refreshes three debug labels each frame from the player's animator and the game's run state.
 * Each label is handled on its own, and a missing source gives an empty clip name, a speed of 0 or
 * "False".
 */
#include "ui/TestUI.h"

#include <string>

#include <fmt/format.h>

#include "core/GameManager.h"
#include "core/RunState.h"

namespace lightfoot {

void TestUI::OnFrame() {
  if (!playerAnimator) {
    if (engine::SceneObject* body = player.Get())
      playerAnimator = body->GetComponentInChildren<engine::Animator>();
  }
  const engine::Animator* animator = playerAnimator.Get();
  if (engine::Text* text = animatorClip.Get()) {
    text->text = "Animator clip: " + std::string(animator ? animator->CurrentClipName() : "");
  }
  if (engine::Text* text = animatorSpeed.Get()) {
    text->text = fmt::format("Animator speed: {0}", animator ? animator->speed : 0.f);
  }
  if (engine::Text* text = isRunning.Get()) {
    const GameManager* manager = gameManager.Get();
    // Either the manager or its run state may be absent, and both cases read as not running.
    const RunState* run = manager ? manager->runState.Get() : nullptr;
    text->text = fmt::format("Is running: {0}", run && run->isRunning ? "True" : "False");
  }
}

}  // namespace lightfoot
