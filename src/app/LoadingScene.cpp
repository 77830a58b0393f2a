#include "app/LoadingScene.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/App.h"
#include "engine/ContentError.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/StoredSettings.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/audio/AudioClipLibrary.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

#include "content/ContentLoader.h"
#include "core/GameManager.h"
#include "objects/GameComponents.h"
#include "services/FirebaseManager.h"
#include "services/Loader.h"
#include "ui/AppReview.h"
#include "ui/UIManager.h"
#include "ui/layouts/ScreenLayout.h"
#include "util/Strings.h"

namespace lightfoot {

namespace {

// The loading scene is opaque, unlike the screens that lie over the game. The browser page
// (web/index.html) draws the same backdrop, title and bar while the game downloads: keep the two
// alike, so that they read as one.
constexpr engine::Color LoadingBackdrop{0.05f, 0.06f, 0.1f, 1.f};
constexpr engine::Color BarTrack{0.16f, 0.18f, 0.26f, 1.f};
constexpr glm::vec2 BarSize{760.f, 36.f};
// Bar units per second: below the loader's mark of 0.4, and above it.
constexpr float CreepPerSecond = 1.f;
constexpr float RunPerSecond = 3.f;

// The steps of the game scene's load, in order; each runs in a frame of its own. The first waits
// for the frame after the one that started the load, so that the first drawn frame (the loading
// canvas) comes before any of the work: the services' start, the sound synthesis (on its worker,
// alongside the content) and the content itself.
std::vector<engine::SceneLoadOperation::Step> GameSceneSteps(
    engine::Engine& engine, GameLoad& load, engine::Handle<FirebaseManager> service) {
  std::vector<engine::SceneLoadOperation::Step> steps;
  const std::uint64_t startFrame = engine::Time::FrameCount();
  steps.push_back(
      {"content",
       [&engine, &load, service](engine::SceneLoadOperation&) {
         if (FirebaseManager* firebase = service.Get()) firebase->Initialize();
         engine::AudioClipLibrary::Prepare();
         RegisterGameComponents(load.registry);
         try {
           load.config = LoadContent(load.contentDir, engine.Templates(), load.registry);
         } catch (const engine::ContentError& error) {
           // Broken content stops the app before anything of it runs.
           for (const auto& line : error.Errors()) std::fprintf(stderr, "%s\n", line.c_str());
           std::fprintf(stderr, "lightfoot: the content in %s is broken; not starting.\n",
                        load.contentDir.c_str());
           load.exitCode = 1;
           engine::App::Quit();
         }
       },
       [startFrame] { return engine::Time::FrameCount() > startFrame; }});
  steps.push_back({"sounds", [](engine::SceneLoadOperation&) {
                     // Waits for the synthesis started with the content, if it is still running.
                     // A wait in this frame, not frame by frame: a headless run or a replay then
                     // takes the same frames however busy the machine is.
                     (void)engine::AudioClipLibrary::Instance().Get("music_menu");
                   }});
  steps.push_back({"game scene", [&engine, &load](engine::SceneLoadOperation& operation) {
                     if (load.exitCode != 0) return;
                     engine::Scene& scene = engine.GetScene();
                     engine::SceneObject* root = operation.Root();
                     // Built with no life-cycle calls and parented under the inactive root, so
                     // nothing of it starts before the activation.
                     const size_t first = scene.ObjectCount();
                     scene.HoldLifecycle();
                     load.scene = BuildGameScene(engine, load.config, load.connectionProbeUrl);
                     for (size_t i = first; i < scene.ObjectCount(); ++i) {
                       engine::SceneObject* object = scene.ObjectAt(i);
                       if (!object->GetTransform().Parent())
                         object->GetTransform().SetParent(&root->GetTransform(), false);
                     }
                     scene.ReleaseLifecycle(*root);
                     if (UIManager* screens = load.scene.ui.Get()) {
                       if (AppReview* review = screens->appReview.Get()) {
                         review->androidStoreUrl = load.storeUrl;
                         review->reviewEmail = load.reviewEmail;
                       }
                     }
                     if (load.onBuilt) load.onBuilt(load.scene);
                   }});
  return steps;
}

}  // namespace

Loader* BuildLoadingScene(engine::Engine& engine, GameLoad& load) {
  engine::Scene& scene = engine.GetScene();
  const std::string chosen = load.language.empty()
                                 ? engine::CurrentSettings().GetString(Strings::SettingKey)
                                 : load.language;
  Strings::Use(Strings::Choose(chosen, load.locale), load.contentDir);

  // The service object is not part of the loading scene's tree: it moves into the game scene.
  // It is started with the first step of the load, after the first drawn frame.
  FirebaseManager* firebase =
      scene.CreateObject("FirebaseManager")->AddComponent<FirebaseManager>();
  engine::Handle<FirebaseManager> service(firebase);

  engine::SceneObject* root = scene.CreateObject("LoadingScene");
  root->AddComponent<engine::RectTransform>()->Stretch();
  root->AddComponent<engine::Canvas>();
  root->AddComponent<engine::Image>()->color = LoadingBackdrop;
  using namespace screenstyle;
  ScreenLayout ui(scene, *root);
  ui.Label("Title", "LIGHTFOOT", Middle, {0.f, 260.f}, {1000.f, 240.f}, 150.f, Warm);
  ui.Label("Caption", Caption("loading.caption"), Middle, {0.f, -140.f}, {1000.f, 90.f}, 56.f,
           SoftText);

  // The track, the part the page's download filled (none on the desktop), and the loader's
  // slider over the rest.
  engine::Image* track = ui.Panel("ProgressBar", Middle, {0.f, -40.f}, BarSize, BarTrack);
  const float start = std::clamp(load.barStart, 0.f, 1.f);
  if (start > 0.f) {
    auto* done = ui.Fill("Downloaded", Accent, &track->GetObject())
                     ->GetObject()
                     .GetComponent<engine::RectTransform>();
    done->anchorMax.x = start;
  }
  engine::SceneObject* rest = ui.Stretched("Rest", &track->GetObject());
  rest->GetComponent<engine::RectTransform>()->anchorMin.x = start;
  engine::Slider* bar = track->GetObject().AddComponent<engine::Slider>();
  engine::Image* fill = ui.Fill("Fill", Accent, rest);
  bar->fillRect = fill->GetObject().GetComponent<engine::RectTransform>();
  bar->interactable = false;
  bar->SetValue(0.f);

  engine::SceneObject* popup = &ui.Label("ConnectionPopup", Caption("loading.connecting"), Bottom,
                                         {0.f, 300.f}, {900.f, 120.f}, 48.f, SoftText)
                                    ->GetObject();

  Loader* loader = root->AddComponent<Loader>();
  // Quick bar speeds: the bar creeps to its mark in under half a second and then runs at the
  // real progress, so it trails the last step of the load by a few frames, not seconds.
  loader->smoothPercentageMultiplier = CreepPerSecond;
  loader->progressAnimationMultiplier = RunPerSecond;
  loader->progressBar = bar;
  loader->waitForServicesInFrame = load.fixedFrames;
  loader->connectionPopup = popup;
  engine::Handle<engine::SceneObject> loadingRoot(root);
  loader->loadNextScene = [&engine, &load, loadingRoot, service] {
    engine::SceneObject* gameRoot = engine.GetScene().CreateObject("GameScene");
    auto operation = engine.LoadSceneAsync(GameSceneSteps(engine, load, service), gameRoot);
    operation->onActivated = [&engine, loadingRoot] {
      if (engine::SceneObject* loading = loadingRoot.Get()) engine.GetScene().Destroy(loading);
    };
    return operation;
  };
  return loader;
}

}  // namespace lightfoot
