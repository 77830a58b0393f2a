#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"

#include "app/GameScene.h"
#include "content/Configuration.h"

namespace lightfoot {

class Loader;

// What the loading scene needs and what it hands over: where the content is, and the game scene
// once built. It must outlive the engine's run (the configuration is read by the game scene).
struct GameLoad {
  std::string contentDir;
  std::string connectionProbeUrl;
  std::string storeUrl;  // the rate reminder's store page and feedback address
  std::string reviewEmail;
  // The captions' language: `language` (--language) for this run, else the player's choice
  // (the stored setting "language"), else the system's `locale` (LANG, navigator.language).
  std::string language;
  std::string locale;
  Configuration config;
  engine::ComponentRegistry registry;
  GameScene scene;   // filled by the game-scene step
  int exitCode = 0;  // 1 when the content was broken (the app then quits)
  // The share of the loading bar already full when the loading scene first shows, 0 to 1: the
  // browser page's own bar fills it while the game downloads, and the scene's bar runs on from
  // there over the rest, so the player sees one bar.
  float barStart = 0.f;
  // The frames are the headless backend's fixed steps (headless, the bot, a replay): the loading
  // then waits for the services in the frame its bar fills (Loader::waitForServicesInFrame).
  bool fixedFrames = false;
  // Runs once the game scene has been built (still inactive); the program adds its bot here.
  std::function<void(GameScene&)> onBuilt;
};

// The first scene of the app: a dark canvas with the title, the progress bar and the connection
// pop-up, the service suite being started, and the Loader, which builds the game scene in steps
// (content and templates, sounds, the game scene with its screens) under an inactive root and
// activates it once the bar is full and the services are ready. Everything of the loading scene
// except the service object is destroyed when the game scene takes over. The captions' language
// is chosen first (util/Strings.h), so every caption of both scenes is in it.
Loader* BuildLoadingScene(engine::Engine& engine, GameLoad& load);

}  // namespace lightfoot
