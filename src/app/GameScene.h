#pragma once

#include "engine/Engine.h"
#include "engine/Handle.h"

#include "content/Configuration.h"

namespace lightfoot {

class GameData;
class GameManager;
class GameModes;
class RunState;
class Startup;
class TestUI;
class UIManager;

// The game scene's objects: the managers, the screens, the cameras, the player with its anchors,
// the timing zone and the snap target, and the entry component Startup, which brings them up on
// the first frames. Built in code from the loaded content; the content asset must outlive the
// scene. The scene owns the objects; the handles read as empty once it is cleared.
struct GameScene {
  engine::Handle<Startup> startup;
  engine::Handle<GameManager> gameManager;
  engine::Handle<GameModes> modes;    // the modes beside the campaign, beside the game manager
  engine::Handle<RunState> runState;  // what the run-systems share, beside the entry
  engine::Handle<GameData> gameData;
  engine::Handle<UIManager> ui;
  engine::Handle<TestUI> testUI;  // the debug overlay, hidden unless EnableDebugTools
};

// `connectionProbeUrl` is the address the connection check fetches (from the settings file).
GameScene BuildGameScene(engine::Engine& engine, Configuration& config,
                         const std::string& connectionProbeUrl);

// Shows the debug overlay (the player's animation clip and speed, the running flag) and the
// HUD's button that wins the level at once.
void EnableDebugTools(GameScene& scene);

}  // namespace lightfoot
