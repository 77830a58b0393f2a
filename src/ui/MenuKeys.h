#pragma once

#include <tuple>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/ui/FocusNavigator.h"

namespace lightfoot {

class UIManager;

// The game's side of playing without a mouse. The focus navigator (engine/ui/FocusNavigator)
// moves a visible focus between the buttons of the screens on show and presses them; this
// component tells it when the direction keys steer the focus (everywhere but in play, where they
// swipe) and answers Escape (pad B) and a pad's Start:
// - in play, both open the pause overlay; on the overlay Back resumes (during the count it stops
//   the count) and Start resumes;
// - on the settings, Back closes them (or drops a reset question);
// - elsewhere Back presses the screen's way back (a reachable button named Back, Cancel, No
//   Thanks, Skip, Later, Dismiss or Close); with none, it leaves full screen, and on the start
//   screen it quits, as the back button leaves a phone game.
class MenuKeys final : public engine::ComponentOf<MenuKeys> {
 public:
  engine::Handle<UIManager> ui;
  engine::Handle<engine::FocusNavigator> navigator;

  void OnFrame() override;
  auto HandleFields() { return std::tie(ui, navigator); }

  // Whether the direction keys play (a level runs with no overlay over it).
  bool IsPlaying() const;

 private:
  void Back();
  void Menu();
};

}  // namespace lightfoot
