#pragma once

#include <tuple>

#include "engine/ClassEvent.h"
#include "engine/Handle.h"
#include "engine/SceneObject.h"
#include "engine/Subscription.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include "ui/UIScreen.h"

namespace lightfoot {

class UIManager;

// The pause overlay over the HUD. Losing focus or being sent to the background during play, the
// HUD's pause button, Escape and a pad's Start pause the game: its whole time holds
// (engine::Time::SetHeld: game and real-time clocks, routines, the time scale's value, sounds),
// nothing is judged and the mixer falls silent. The game state stays Play, so no game event,
// saved field or log line changes for a pause. Resume counts three, two, one on the app's own
// clock before the game runs on; a gesture made during the count is dropped, also one still held
// when the count ends. Restart and Quit to menu let the game run again first, then act.
class PauseScreen final : public ScreenOf<PauseScreen> {
 public:
  static constexpr const char* Name = "PauseScreen";

  // --- Widgets, set by the scene ---
  engine::Handle<engine::SceneObject> menu;  // the buttons; hidden during the count
  engine::Handle<engine::Button> resumeButton;
  engine::Handle<engine::Button> restartButton;
  engine::Handle<engine::Button> settingsButton;
  engine::Handle<engine::Button> quitButton;
  engine::Handle<engine::Text> countLabel;  // "3", "2", "1"
  float countSeconds = 3.f;                 // real seconds of the count

  void Init(const ScreenContext& context) override;
  void Close() override;

  // Whether the game can be paused now (in play, not paused yet).
  bool CanPause() const;
  // Holds the game and shows the menu; while the count runs, stops it and shows the menu again.
  void Pause();
  // Starts the count; the game runs on when it ends.
  void Resume();
  void Restart();
  void QuitToMenu();

  bool IsPaused() const { return paused_; }
  bool IsCounting() const { return counting_; }

  void OnFrame() override;
  void OnDestroy() override;
  auto HandleFields() {
    return std::tie(menu, resumeButton, restartButton, settingsButton, quitButton, countLabel);
  }

 private:
  void ShowMenu(bool show);
  // Lets the game's time run again and drops a gesture still held.
  void Release();

  engine::Handle<UIManager> ui_;
  bool paused_ = false;
  bool counting_ = false;
  float countLeft_ = 0.f;
  engine::Subscription focusSubscription_;
  engine::Subscription pauseSubscription_;
};

}  // namespace lightfoot
