#pragma once

#include <string>

#include "engine/Handle.h"
#include "engine/ui/Button.h"

#include "ui/UIScreen.h"

namespace lightfoot {

class GameManager;

// Shown when the last level of the last location is done: an invitation to rate the game, with a
// go-to-store and a dismiss button.
class CompleteStoryScreen final : public ScreenOf<CompleteStoryScreen> {
 public:
  static constexpr const char* Name = "CompleteStoryScreen";

  engine::Handle<engine::Button> goToStore;
  engine::Handle<engine::Button> dismiss;

  void Init(GameManager* gameManager) { gameManager_ = gameManager; }

  void Open() override;
  // The go-to-store button passes true, the dismiss button false.
  void Continue(bool openStore);

 protected:
  GameManager* gameManager_ = nullptr;
};

}  // namespace lightfoot
