#pragma once

#include <string>

#include "engine/Handle.h"
#include "engine/ui/Text.h"

#include "ui/UIScreen.h"

namespace lightfoot {

// The bonus game: keys open cases. The case grid comes with the bonus game; for now the screen
// shows the keys and the money and leads back to the menu.
class BonusCaseScreen final : public ScreenOf<BonusCaseScreen> {
 public:
  static constexpr const char* Name = "BonusCaseScreen";

  engine::Handle<engine::Text> keysText;
  engine::Handle<engine::Text> moneyText;

  void UpdateKeys(int keys) {
    shownKeys = keys;
    if (engine::Text* label = keysText.Get()) label->text = "KEYS: " + std::to_string(keys);
  }

  void RefreshMoney(int money) {
    shownMoney = money;
    if (engine::Text* label = moneyText.Get()) label->text = std::to_string(money);
  }
  // The extra-keys offer (for a rewarded advertisement), or the end of the game.
  void ShowGetMoreKeys() { moreKeysOffered = true; }
  void Continue() { finished = true; }
  // The leave button: back to the menu.
  void Leave();

  int shownKeys = 0;
  int shownMoney = 0;
  bool moreKeysOffered = false;
  bool finished = false;
};

}  // namespace lightfoot
