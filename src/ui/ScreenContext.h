#pragma once

#include "engine/Handle.h"

namespace lightfoot {

class GameData;
class GameManager;
class SoundManager;
class UIManager;

// What a screen may reach beyond its own widgets, handed to every screen by the screen manager
// when it initialises. All four live on objects of the same scene as the screens; they are
// handles, so a screen that outlives one of them (a test tearing a scene down piece by piece)
// sees an empty handle instead of a dangling pointer.
struct ScreenContext {
  engine::Handle<GameManager> gameManager;
  engine::Handle<GameData> gameData;
  engine::Handle<SoundManager> soundManager;
  engine::Handle<UIManager> ui;
};

}  // namespace lightfoot
