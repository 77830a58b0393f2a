#include "app/GameScene.h"

#include <array>
#include <string>

#include <glm/vec3.hpp>

#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "engine/audio/AudioClipLibrary.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/RectTransform.h"

#include "ecs/scene/ConvertToEntity.h"

#include "core/ConnectionCheck.h"
#include "core/GameManager.h"
#include "core/GameModes.h"
#include "core/RunState.h"
#include "core/SkinsEconomy.h"
#include "objects/ObjectPool.h"
#include "objects/Providers.h"
#include "save/GameData.h"
#include "services/AdOverlay.h"
#include "services/Advertisement.h"
#include "services/AnalyticEvents.h"
#include "services/FirebaseManager.h"
#include "services/SoundManager.h"
#include "staging/LookDirector.h"
#include "staging/LookDresser.h"
#include "systems/Startup.h"
#include "ui/AddMoneyView.h"
#include "ui/AppReview.h"
#include "ui/BonusCaseScreen.h"
#include "ui/BonusGameScreen.h"
#include "ui/CUITrail.h"
#include "ui/ChallengeScreen.h"
#include "ui/CompleteStoryScreen.h"
#include "ui/ConnectionScreen.h"
#include "ui/ConsentScreen.h"
#include "ui/DeathScreen.h"
#include "ui/GameScreen.h"
#include "ui/Haptics.h"
#include "ui/InitialScreen.h"
#include "ui/LevelCompleteScreen.h"
#include "ui/LevelFailedScreen.h"
#include "ui/LevelsScreen.h"
#include "ui/MenuKeys.h"
#include "ui/ModesScreen.h"
#include "ui/NextLocationScreen.h"
#include "ui/NoticeView.h"
#include "ui/PauseScreen.h"
#include "ui/RecordsScreen.h"
#include "ui/ReviewScreen.h"
#include "ui/RunResultScreen.h"
#include "ui/SettingsScreen.h"
#include "ui/ShopScreen.h"
#include "ui/SkinTrialScreen.h"
#include "ui/SkinUnlockedScreen.h"
#include "ui/SkinsScreen.h"
#include "ui/StartScreen.h"
#include "ui/TermsScreen.h"
#include "ui/TestUI.h"
#include "ui/UIManager.h"
#include "ui/layouts/EconomyLayouts.h"
#include "ui/layouts/LevelEndLayouts.h"
#include "ui/layouts/MenuLayouts.h"
#include "ui/layouts/MessageLayouts.h"
#include "ui/layouts/ModeLayouts.h"
#include "ui/layouts/PlayLayouts.h"
#include "ui/layouts/ScreenLayout.h"
#include "util/Extensions.h"

namespace lightfoot {

namespace {

// The tag of the player's root object: the pickups and hazards look for it in their contacts.
constexpr const char* PlayerTag = "Player";

// Where the character can step or jump to, relative to its home position, by SwipeDirection
// value (None, Right, Left, Up, Down, UpRight, UpLeft, DownRight, DownLeft). Down is home: the
// return point of every move.
constexpr std::array<glm::vec3, 9> AnchorOffsets = {{
    {0.f, 0.f, 0.f},
    {1.6f, 0.f, 0.f},
    {-1.6f, 0.f, 0.f},
    {0.f, 1.8f, 0.f},
    {0.f, 0.f, 0.f},
    {1.6f, 1.8f, 0.f},
    {-1.6f, 1.8f, 0.f},
    {1.6f, -0.6f, 0.f},
    {-1.6f, -0.6f, 0.f},
}};
// With the 20 degree pitch the line of sight drops about 2.4 over the 6.5 units to the character,
// so the middle of the view passes about 2 above its home position. That keeps both the standing
// pose and the 1.8 jump in view; change offset and pitch together.
constexpr glm::vec3 CameraOffset{0.f, 4.4f, -6.5f};
constexpr float CameraPitch = 20.f;  // degrees down
// Used both as the camera background and as the fog colour. They must match, or distant objects
// would end as fog-coloured shapes against a different sky.
constexpr engine::Color SkyColor{0.07f, 0.08f, 0.13f, 1.f};

// Same order as AnchorOffsets and SwipeDirection. BuildPlayer reads both arrays with one index, so
// an entry moved in one of them has to move in the other.
constexpr std::array<const char*, 9> AnchorNames = {
    "None", "Right", "Left", "Up", "Down", "UpRight", "UpLeft", "DownRight", "DownLeft"};

template <typename Screen>
Screen* AddScreen(engine::Scene& scene, engine::SceneObject& manager) {
  engine::SceneObject* object = scene.CreateObject(Screen::Name, &manager.GetTransform());
  object->AddComponent<engine::RectTransform>()->Stretch();
  // Every screen keeps its HUD and buttons out of a phone's notch and rounded corners.
  object->AddComponent<engine::Canvas>()->keepInSafeArea = true;
  return object->AddComponent<Screen>();
}

template <typename Screen, typename Build>
Screen* AddScreen(engine::Scene& scene, engine::SceneObject& manager, Build build) {
  Screen* screen = AddScreen<Screen>(scene, manager);
  ScreenLayout layout(scene, screen->GetObject());
  build(layout, *screen);
  // Hidden until the screen manager shows it: the start sequence runs a few frames before the
  // manager closes every screen, and those frames must not draw all screens over each other.
  screen->GetObject().SetActive(false);
  return screen;
}

// What the modes add to a campaign screen, built under it like its own layout.
template <typename Screen, typename Add>
void AddToScreen(engine::Scene& scene, engine::SceneObject& manager, Add add) {
  if (auto* screen = manager.GetComponentInChildren<Screen>(true)) {
    ScreenLayout layout(scene, screen->GetObject());
    add(layout, *screen);
  }
}

UIManager* BuildScreens(engine::Scene& scene, engine::SceneObject& addMoneyView) {
  engine::SceneObject* root = scene.CreateObject("UI");
  UIManager* manager = root->AddComponent<UIManager>();
  AddScreen<StartScreen>(scene, *root, LayoutStart);
  AddScreen<GameScreen>(scene, *root, LayoutGame);
  AddScreen<LevelCompleteScreen>(scene, *root, LayoutLevelComplete);
  AddScreen<SkinsScreen>(scene, *root, LayoutSkins);
  AddScreen<BonusCaseScreen>(scene, *root, LayoutBonusCase);
  AddScreen<BonusGameScreen>(scene, *root, LayoutBonusGame);
  AddScreen<SkinUnlockedScreen>(scene, *root, LayoutSkinUnlocked);
  AddScreen<SkinTrialScreen>(scene, *root, LayoutSkinTrial);
  AddScreen<TermsScreen>(scene, *root, LayoutTerms);
  AddScreen<ConsentScreen>(scene, *root, LayoutConsent);
  AddScreen<InitialScreen>(scene, *root, LayoutInitial);
  AddScreen<LevelFailedScreen>(scene, *root, LayoutLevelFailed);
  AddScreen<NextLocationScreen>(scene, *root, LayoutNextLocation);
  AddScreen<CompleteStoryScreen>(scene, *root, LayoutCompleteStory);
  AddScreen<ReviewScreen>(scene, *root, LayoutReview);
  AddScreen<ConnectionScreen>(scene, *root, LayoutConnection);
  AddScreen<DeathScreen>(scene, *root, LayoutDeath);
  AddScreen<ShopScreen>(scene, *root, LayoutShop);
  // The modes beside the campaign, and what they add to its screens.
  AddScreen<ModesScreen>(scene, *root, LayoutModes);
  AddScreen<LevelsScreen>(scene, *root, LayoutLevels);
  AddScreen<RecordsScreen>(scene, *root, LayoutRecords);
  AddScreen<RunResultScreen>(scene, *root, LayoutRunResult);
  AddScreen<ChallengeScreen>(scene, *root, LayoutChallenge);
  AddToScreen<StartScreen>(scene, *root, AddModesEntry);
  AddToScreen<LevelCompleteScreen>(scene, *root, AddLevelStars);
  AddToScreen<GameScreen>(scene, *root, AddEndlessHud);
  // The overlays come last, so they draw over every screen.
  AddScreen<PauseScreen>(scene, *root, LayoutPause);
  AddScreen<SettingsScreen>(scene, *root, LayoutSettings);
  // The keyboard and pad focus, drawn above everything (the advertisement overlay is at 1000).
  MenuKeys* keys = scene.CreateObject("MenuKeys")->AddComponent<MenuKeys>();
  keys->ui = manager;
  keys->navigator = engine::FocusNavigator::Create(scene, 1100);
  manager->addMoneyVew = &addMoneyView;
  // One clue model for the scene, on the next-location screen; the level complete screen keeps
  // a reference to it too.
  auto* nextLocation = root->GetComponentInChildren<NextLocationScreen>(true);
  auto* complete = root->GetComponentInChildren<LevelCompleteScreen>(true);
  if (nextLocation && complete) complete->clueRenderer = nextLocation->clueRenderer;
  return manager;
}

// One small line over every screen for the notices about the player's files.
void BuildNoticeView(engine::Scene& scene) {
  engine::SceneObject* object = scene.CreateObject("Notices");
  object->AddComponent<engine::RectTransform>()->Stretch();
  object->AddComponent<engine::Canvas>()->sortingOrder = 100;
  ScreenLayout ui(scene, *object);
  LayoutNoticeView(ui, *object->AddComponent<NoticeView>());
}

// The player: root (the entity), child 0 the body, child 1 the skin model (made on the first
// skin change), and the anchors beside it in the world.
engine::SceneObject* BuildPlayer(engine::Scene& scene, const Configuration& config) {
  // Places the player at the configured home and gives its provider the body transform and the
  // anchors, in SwipeDirection order, so that a direction's value is also the index of its anchor.
  engine::SceneObject* player = scene.CreateObject("Player");
  player->tag = PlayerTag;
  player->GetTransform().SetPosition(config.mainAnchor);
  engine::SceneObject* body = scene.CreateObject("Body", &player->GetTransform());
  // The anchors have a root of their own and not the player as parent; as its children they would
  // move along with every step and could no longer mark fixed places in the world.
  engine::SceneObject* anchors = scene.CreateObject("Anchors");
  PlayerProvider* provider = player->AddComponent<PlayerProvider>();
  provider->value.bodyTransform = &body->GetTransform();
  for (size_t i = 0; i < AnchorOffsets.size(); ++i) {
    engine::SceneObject* anchor = scene.CreateObject(AnchorNames[i], &anchors->GetTransform());
    // With a home of (0, 0, 10), for example, UpLeft at index 6 ends up at (-1.6, 1.8, 10).
    anchor->GetTransform().SetPosition(config.mainAnchor + AnchorOffsets[i]);
    provider->value.anchors.emplace_back(&anchor->GetTransform());
  }
  // Added once the provider is complete, so that the conversion finds the body and all the
  // anchors.
  player->AddComponent<ecs::ConvertToEntity>();
  return player;
}

// The debug overlay: three small lines at the top left, over the screens, built hidden.
TestUI* BuildTestUI(engine::Scene& scene, engine::SceneObject& player, GameManager& game) {
  engine::SceneObject* object = scene.CreateObject("TestUI");
  object->AddComponent<engine::RectTransform>()->Stretch();
  object->AddComponent<engine::Canvas>()->sortingOrder = 90;
  object->SetActive(false);
  ScreenLayout ui(scene, *object);
  TestUI* overlay = object->AddComponent<TestUI>();
  LayoutTestUI(ui, *overlay);
  overlay->player = &player;
  overlay->gameManager = &game;
  return overlay;
}

// Creates the marker of the right moment to move: a root that becomes an entity, with a green and
// a red child. The provider gets both children before the conversion component is added.
void BuildTimingZone(engine::Scene& scene) {
  engine::SceneObject* zone = scene.CreateObject("TimingZone");
  engine::SceneObject* green = scene.CreateObject("Green", &zone->GetTransform());
  engine::SceneObject* red = scene.CreateObject("Red", &zone->GetTransform());
  TimingZoneProvider* provider = zone->AddComponent<TimingZoneProvider>();
  provider->value.green = green;
  provider->value.red = red;
  zone->AddComponent<ecs::ConvertToEntity>();
}

// The services first: they live across scene loads and others report through them.
void BuildServices(engine::Scene& scene) {
  scene.CreateObject("FirebaseManager")->AddComponent<FirebaseManager>();
  engine::SceneObject* ads = scene.CreateObject("Advertisement");
  Advertisement* advertisement = ads->AddComponent<Advertisement>();
  advertisement->placements = Advertisement::DefaultPlacements();
  advertisement->random = [] { return Extensions::Range(0.f, 1.f); };
  advertisement->overlay = AdOverlay::Build(*ads);
}

// The main camera and the death camera (off until a death shows it), both behind and above the
// character, looking down the corridor (+z) where the obstacles come from; the fog swallows
// them until they are near.
std::array<engine::Camera*, 2> BuildCameras(engine::Scene& scene, const Configuration& config) {
  std::array<engine::Camera*, 2> cameras{};
  for (size_t i = 0; i < cameras.size(); ++i) {
    engine::SceneObject* object = scene.CreateObject(i == 0 ? "MainCamera" : "DeathCamera");
    object->GetTransform().SetPosition(config.mainAnchor + CameraOffset);
    object->GetTransform().SetEulerAngles({CameraPitch, 0.f, 0.f});
    cameras[i] = object->AddComponent<engine::Camera>();
    cameras[i]->fieldOfView = 60.f;
    cameras[i]->farClip = 120.f;
    cameras[i]->backgroundColor = SkyColor;
    cameras[i]->SetEnabled(i == 0);
  }
  return cameras;
}

// The finger trail: a fading ribbon a little in front of the main camera, on during play only.
CUITrail* BuildSwipeTrail(engine::Scene& scene, engine::Camera& camera) {
  engine::SceneObject* trailObject = scene.CreateObject("SwipeTrail");
  engine::SceneObject* ribbon = scene.CreateObject("Trail", &trailObject->GetTransform());
  auto* line = ribbon->AddComponent<engine::LineRenderer>();
  line->startWidth = 0.004f;
  line->endWidth = 0.012f;
  line->SetColors({1.f, 1.f, 1.f, 0.f}, {0.6f, 0.9f, 1.f, 0.85f});
  ribbon->SetActive(false);
  auto* trail = trailObject->AddComponent<CUITrail>();
  trail->trailPrefab = ribbon;
  trail->Cam = &camera;
  trail->distanceFromCamera = 0.5f;
  trail->clearSpeed = 1.5f;
  trail->SetEnabled(false);
  return trail;
}

// The managers the rest of the scene keeps, on one object.
struct Managers {
  engine::SceneObject* object = nullptr;
  SoundManager* sound = nullptr;
  AnalyticEvents* analytics = nullptr;
  ObjectPool* pool = nullptr;
  AppReview* review = nullptr;
};

// The saved progress (in `built`), sound, analytics, the object pool and the rating reminder.
Managers BuildManagers(engine::Scene& scene, GameScene& built, const Configuration& config) {
  Managers managers;
  managers.object = scene.CreateObject("Managers");
  built.gameData = managers.object->AddComponent<GameData>();
  managers.sound = managers.object->AddComponent<SoundManager>();
  managers.analytics = managers.object->AddComponent<AnalyticEvents>();
  // The scenery pools: one per location, each with the templates of its "Props/<id>" folder.
  managers.pool = managers.object->AddComponent<ObjectPool>();
  managers.pool->configuration = &config;
  managers.pool->Fill();
  managers.review = managers.object->AddComponent<AppReview>();
  return managers;
}

// The game manager and what it keeps: the content, the sound, the screens and the snap target;
// the rating reminder and the screens that ask for a rating; the connection check and the skins
// economy beside it.
void BuildGameManager(engine::Scene& scene, GameScene& built, Configuration& config,
                      const Managers& managers, engine::Transform& snapTarget,
                      const std::string& connectionProbeUrl) {
  built.gameManager = managers.object->AddComponent<GameManager>();
  built.gameManager->SetConfig(&config);
  built.gameManager->soundManager = managers.sound;
  built.gameManager->ui = built.ui;
  built.ui->appReview = managers.review;
  managers.review->ui = built.ui;
  if (auto* dialog = scene.FindFirst<ReviewScreen>(true)) dialog->appReview = managers.review;
  if (auto* story = scene.FindFirst<CompleteStoryScreen>(true)) story->appReview = managers.review;
  built.gameManager->snapMoveTarget = &snapTarget;
  ConnectionCheck* connection = managers.object->AddComponent<ConnectionCheck>();
  connection->connectionProbeUrl = connectionProbeUrl;
  built.gameManager->connectionCheck = connection;
  SkinsEconomy* economy = managers.object->AddComponent<SkinsEconomy>();
  economy->gameManager = built.gameManager;
  built.gameManager->skinsEconomy = economy;
  built.modes = managers.object->AddComponent<GameModes>();
  built.modes->gameManager = built.gameManager;
  built.gameManager->modes = built.modes;
}

// The entry component, which brings the scene up on its first frames, with the record of the
// run in progress that the run-systems and the game manager share.
void BuildStartup(engine::Scene& scene, GameScene& built, const Managers& managers) {
  engine::SceneObject* entry = scene.CreateObject("Startup");
  built.startup = entry->AddComponent<Startup>();
  built.runState = entry->AddComponent<RunState>();
  built.startup->runState = built.runState;
  built.gameManager->runState = built.runState;
  built.startup->ui = built.ui;
  built.startup->gameData = built.gameData;
  built.startup->gameManager = built.gameManager;
  built.startup->soundManager = managers.sound;
  built.startup->analyticEvents = managers.analytics;
  built.startup->pool = managers.pool;
  built.startup->firebase = FirebaseManager::GetInstance();
}

// A low sun from the upper right behind the camera, and a fog in the colour of the sky.
void BuildLight(engine::Engine& engine) {
  engine::SceneObject* sun = engine.GetScene().CreateObject("Sun");
  sun->GetTransform().SetEulerAngles({50.f, -30.f, 0.f});
  engine::Light* light = sun->AddComponent<engine::Light>();
  light->intensity = 1.05f;
  light->color = {1.f, 0.96f, 0.9f, 1.f};
  engine::RenderSettings& render = engine.GetRenderSettings();
  render.ambientLight = {0.38f, 0.4f, 0.48f, 1.f};
  render.fog = true;
  render.fogColor = SkyColor;
  render.fogStart = 30.f;
  render.fogEnd = 95.f;
}

}  // namespace

GameScene BuildGameScene(engine::Engine& engine, Configuration& config,
                         const std::string& connectionProbeUrl) {
  engine::AudioClipLibrary::Prepare();  // no-op when the program started it already
  engine::Scene& scene = engine.GetScene();
  GameScene built;
  // The agent figure, the corridors and the obstacles' effects, before anything is copied.
  LookDresser::DressTemplates(engine.Templates(), config);
  BuildServices(scene);
  const std::array<engine::Camera*, 2> cameras = BuildCameras(scene, config);
  CUITrail* trail = BuildSwipeTrail(scene, *cameras[0]);
  const Managers managers = BuildManagers(scene, built, config);

  engine::SceneObject* moneyView = scene.CreateObject("AddMoneyView");
  moneyView->AddComponent<AddMoneyView>();
  moneyView->SetActive(false);
  built.ui = BuildScreens(scene, *moneyView);
  managers.object->AddComponent<Haptics>();
  BuildNoticeView(scene);
  for (engine::Camera* camera : cameras) built.ui->cameras.emplace_back(camera);
  built.ui->swipeRenderer = trail;

  engine::SceneObject* snapTarget = scene.CreateObject("SnapMoveTarget");
  snapTarget->AddComponent<LevelScrollProvider>()->value.type = ComponentType::SnapTarget;
  snapTarget->AddComponent<ecs::ConvertToEntity>();
  BuildGameManager(scene, built, config, managers, snapTarget->GetTransform(), connectionProbeUrl);

  // The player's volumes are the ones the trigger pass tests against every other volume.
  engine.GetPhysics().SetActorTag(PlayerTag);
  engine::SceneObject* player = BuildPlayer(scene, config);
  BuildTimingZone(scene);
  built.testUI = BuildTestUI(scene, *player, *built.gameManager);
  BuildStartup(scene, built, managers);
  BuildLight(engine);
  // The location's fog and sky, the timing marker, flashes and shakes.
  engine::SceneObject* look = scene.CreateObject("Look");
  look->AddComponent<LookDirector>()->gameManager = built.gameManager;
  return built;
}

// Call it with the result of BuildGameScene. Both parts are reached through handles and skipped
// when they are gone, so calling it on an empty GameScene changes nothing. For the test button it
// sets a flag on the screen and does not show the button itself.
void EnableDebugTools(GameScene& scene) {
  if (TestUI* overlay = scene.testUI.Get()) overlay->GetObject().SetActive(true);
  if (UIManager* ui = scene.ui.Get()) {
    // Found in the tree: the manager registers its screens only when the scene starts.
    if (auto* hud = ui->GetObject().GetComponentInChildren<GameScreen>(true))
      hud->enableTestButton = true;
  }
}

}  // namespace lightfoot
