#pragma once

namespace lightfoot {

class DeathScreen;
class GameScreen;
class PauseScreen;
class ScreenLayout;
class TestUI;

// The widgets over play: the heads-up display, the pause overlay, the death flash and the debug
// overlay's lines.
void LayoutGame(ScreenLayout& ui, GameScreen& screen);
void LayoutPause(ScreenLayout& ui, PauseScreen& screen);
void LayoutDeath(ScreenLayout& ui, DeathScreen& screen);
void LayoutTestUI(ScreenLayout& ui, TestUI& overlay);

}  // namespace lightfoot
