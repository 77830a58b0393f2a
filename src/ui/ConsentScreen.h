#pragma once

#include <string>

#include "ui/UIScreen.h"

namespace lightfoot {

class GameManager;

// The personalised-advertising question of the first run; its two buttons answer yes or no.
class ConsentScreen final : public ScreenOf<ConsentScreen> {
 public:
  static constexpr const char* Name = "ConsentScreen";

  void Init(GameManager* gameManager) { gameManager_ = gameManager; }

  void Accept(bool accept);

 protected:
  GameManager* gameManager_ = nullptr;
};

}  // namespace lightfoot
