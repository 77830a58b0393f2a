#pragma once

#include <string>

#include "ui/UIScreen.h"

namespace lightfoot {

class GameManager;

// A screen registered under the screen manager. Its layout is scene content; the operations
// below are what the game calls on it.
class CompleteStoryScreen final : public ScreenOf<CompleteStoryScreen> {
 public:
  static constexpr const char* Name = "CompleteStoryScreen";

  void Init(GameManager* gameManager) { gameManager_ = gameManager; }

 protected:
  GameManager* gameManager_ = nullptr;
};

}  // namespace lightfoot
