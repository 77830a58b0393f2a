#pragma once

#include <string>

#include "ui/UIScreen.h"

namespace lightfoot {

class GameManager;

// A screen registered under the screen manager. Its layout is scene content; the operations
// below are what the game calls on it.
class TermsScreen final : public ScreenOf<TermsScreen> {
 public:
  static constexpr const char* Name = "TermsScreen";

  void Init(GameManager* gameManager) { gameManager_ = gameManager; }

 protected:
  GameManager* gameManager_ = nullptr;
};

}  // namespace lightfoot
