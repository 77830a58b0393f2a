#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"

namespace lightfoot {

class UIManager;

// The keys and pad buttons of the screens: Escape (pad B) goes back and a pad's Start is the
// menu button. In play both open the pause overlay; on the overlay Back resumes (and during the
// count stops it) and Start resumes. On the other screens Back leaves full screen, else quits,
// as the back button leaves a phone game.
class MenuKeys final : public engine::ComponentOf<MenuKeys> {
 public:
  engine::Handle<UIManager> ui;

  void OnFrame() override;
  void RemapHandles(const engine::RemapTable& table) override;

 private:
  // Returns whether the key was used.
  bool Back();
  bool Menu();
};

}  // namespace lightfoot
