#include "app/LoadingScene.h"

#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/App.h"
#include "engine/ContentError.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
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

namespace lightfoot {

namespace {

using engine::Color;

constexpr Color Backdrop{0.05f, 0.06f, 0.1f, 1.f};
constexpr Color BarTrack{0.16f, 0.18f, 0.26f, 1.f};
constexpr Color BarFill{0.16f, 0.72f, 0.45f, 1.f};
constexpr Color Title{1.f, 0.78f, 0.2f, 1.f};
constexpr Color Soft{0.7f, 0.74f, 0.82f, 1.f};

engine::SceneObject* Node(engine::Scene& scene, const char* name, engine::SceneObject& parent,
                          glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
  engine::SceneObject* object = scene.CreateObject(name, &parent.GetTransform());
  auto* rect = object->AddComponent<engine::RectTransform>();
  rect->anchorMin = rect->anchorMax = anchor;
  rect->anchoredPosition = position;
  rect->sizeDelta = size;
  return object;
}

engine::Text* Label(engine::Scene& scene, const char* name, engine::SceneObject& parent,
                    const char* text, glm::vec2 position, float fontSize, Color color) {
  engine::SceneObject* object =
      Node(scene, name, parent, {0.5f, 0.5f}, position, {1000.f, fontSize * 1.6f});
  auto* label = object->AddComponent<engine::Text>();
  label->text = text;
  label->fontSize = fontSize;
  label->color = color;
  return label;
}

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
                     if (GameManager* manager = load.scene.gameManager.Get()) {
                       if (AppReview* review = manager->appReview.Get()) {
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

  // The service object is not part of the loading scene's tree: it moves into the game scene.
  // It is started with the first step of the load, after the first drawn frame.
  FirebaseManager* firebase =
      scene.CreateObject("FirebaseManager")->AddComponent<FirebaseManager>();
  engine::Handle<FirebaseManager> service(firebase);

  engine::SceneObject* root = scene.CreateObject("LoadingScene");
  root->AddComponent<engine::RectTransform>()->Stretch();
  root->AddComponent<engine::Canvas>();
  root->AddComponent<engine::Image>()->color = Backdrop;
  Label(scene, "Title", *root, "LIGHTFOOT", {0.f, 260.f}, 150.f, Title);
  Label(scene, "Caption", *root, "LOADING", {0.f, -140.f}, 56.f, Soft);

  engine::SceneObject* track =
      Node(scene, "ProgressBar", *root, {0.5f, 0.5f}, {0.f, -40.f}, {760.f, 36.f});
  track->AddComponent<engine::Image>()->color = BarTrack;
  engine::Slider* bar = track->AddComponent<engine::Slider>();
  engine::SceneObject* fill = scene.CreateObject("Fill", &track->GetTransform());
  auto* fillRect = fill->AddComponent<engine::RectTransform>();
  fillRect->Stretch();
  fill->AddComponent<engine::Image>()->color = BarFill;
  bar->fillRect = fillRect;
  bar->interactable = false;
  bar->SetValue(0.f);

  engine::SceneObject* popup =
      Node(scene, "ConnectionPopup", *root, {0.5f, 0.f}, {0.f, 300.f}, {900.f, 120.f});
  auto* popupText = popup->AddComponent<engine::Text>();
  popupText->text = "Connecting...";
  popupText->fontSize = 48.f;
  popupText->color = Soft;

  Loader* loader = root->AddComponent<Loader>();
  loader->progressBar = bar;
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
