#include "app/GameScene.h"

#include <array>

#include <glm/vec3.hpp>

#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include "ecs/scene/ConvertToEntity.h"

#include "core/GameManager.h"
#include "core/Providers.h"
#include "core/Startup.h"
#include "objects/ObjectPool.h"
#include "save/GameData.h"
#include "services/AnalyticEvents.h"
#include "services/FirebaseManager.h"
#include "services/SoundManager.h"
#include "ui/AddMoneyView.h"
#include "ui/AppReview.h"
#include "ui/BonusCaseScreen.h"
#include "ui/BonusGameScreen.h"
#include "ui/CompleteStoryScreen.h"
#include "ui/ConnectionScreen.h"
#include "ui/ConsentScreen.h"
#include "ui/DeathScreen.h"
#include "ui/GameScreen.h"
#include "ui/InitialScreen.h"
#include "ui/LevelCompleteScreen.h"
#include "ui/LevelFailedScreen.h"
#include "ui/NextLocationScreen.h"
#include "ui/ReviewScreen.h"
#include "ui/ShopScreen.h"
#include "ui/SkinTrialScreen.h"
#include "ui/SkinUnlockedScreen.h"
#include "ui/SkinsScreen.h"
#include "ui/StartScreen.h"
#include "ui/TermsScreen.h"
#include "ui/UIManager.h"

namespace lightfoot {

namespace {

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
constexpr std::array<const char*, 9> AnchorNames = {
    "None", "Right", "Left", "Up", "Down", "UpRight", "UpLeft", "DownRight", "DownLeft"};

template <typename Screen>
void AddScreen(engine::Scene& scene, engine::SceneObject& manager) {
  engine::SceneObject* object = scene.CreateObject(Screen::Name, &manager.GetTransform());
  object->AddComponent<engine::RectTransform>()->Stretch();
  object->AddComponent<engine::Canvas>();
  object->AddComponent<Screen>();
}

UIManager* BuildScreens(engine::Scene& scene, engine::SceneObject& addMoneyView) {
  engine::SceneObject* root = scene.CreateObject("UI");
  UIManager* manager = root->AddComponent<UIManager>();
  AddScreen<StartScreen>(scene, *root);
  AddScreen<GameScreen>(scene, *root);
  AddScreen<LevelCompleteScreen>(scene, *root);
  AddScreen<SkinsScreen>(scene, *root);
  AddScreen<BonusCaseScreen>(scene, *root);
  AddScreen<BonusGameScreen>(scene, *root);
  AddScreen<SkinUnlockedScreen>(scene, *root);
  AddScreen<SkinTrialScreen>(scene, *root);
  AddScreen<TermsScreen>(scene, *root);
  AddScreen<ConsentScreen>(scene, *root);
  AddScreen<InitialScreen>(scene, *root);
  AddScreen<LevelFailedScreen>(scene, *root);
  AddScreen<NextLocationScreen>(scene, *root);
  AddScreen<CompleteStoryScreen>(scene, *root);
  AddScreen<ReviewScreen>(scene, *root);
  AddScreen<ConnectionScreen>(scene, *root);
  AddScreen<DeathScreen>(scene, *root);
  AddScreen<ShopScreen>(scene, *root);
  manager->addMoneyVew = &addMoneyView;
  return manager;
}

// The player: root (the entity), child 0 the body, child 1 the skin model (made on the first
// skin change), and the anchors beside it in the world.
void BuildPlayer(engine::Scene& scene, const Configuration& config) {
  engine::SceneObject* player = scene.CreateObject("Player");
  player->tag = "Player";
  player->GetTransform().SetPosition(config.mainAnchor);
  engine::SceneObject* body = scene.CreateObject("Body", &player->GetTransform());
  engine::SceneObject* anchors = scene.CreateObject("Anchors");
  PlayerProvider* provider = player->AddComponent<PlayerProvider>();
  provider->value.bodyTransform = &body->GetTransform();
  for (size_t i = 0; i < AnchorOffsets.size(); ++i) {
    engine::SceneObject* anchor = scene.CreateObject(AnchorNames[i], &anchors->GetTransform());
    anchor->GetTransform().SetPosition(config.mainAnchor + AnchorOffsets[i]);
    provider->value.anchors.emplace_back(&anchor->GetTransform());
  }
  player->AddComponent<ecs::ConvertToEntity>();
}

void BuildTimingZone(engine::Scene& scene) {
  engine::SceneObject* zone = scene.CreateObject("TimingZone");
  engine::SceneObject* green = scene.CreateObject("Green", &zone->GetTransform());
  engine::SceneObject* red = scene.CreateObject("Red", &zone->GetTransform());
  TimingZoneProvider* provider = zone->AddComponent<TimingZoneProvider>();
  provider->value.green = green;
  provider->value.red = red;
  zone->AddComponent<ecs::ConvertToEntity>();
}

}  // namespace

GameScene BuildGameScene(engine::Engine& engine, Configuration& config,
                         const std::string& connectionProbeUrl) {
  engine::Scene& scene = engine.GetScene();
  GameScene built;

  // The services first: they live across scene loads and others report through them.
  scene.CreateObject("FirebaseManager")->AddComponent<FirebaseManager>();

  std::array<engine::Camera*, 2> cameras{};
  for (size_t i = 0; i < cameras.size(); ++i) {
    engine::SceneObject* object = scene.CreateObject(i == 0 ? "MainCamera" : "DeathCamera");
    object->GetTransform().SetPosition({0.f, 3.2f, -5.5f});
    cameras[i] = object->AddComponent<engine::Camera>();
    cameras[i]->SetEnabled(i == 0);
  }

  engine::SceneObject* managers = scene.CreateObject("Managers");
  built.gameData = managers->AddComponent<GameData>();
  SoundManager* sound = managers->AddComponent<SoundManager>();
  AnalyticEvents* analytics = managers->AddComponent<AnalyticEvents>();
  ObjectPool* pool = managers->AddComponent<ObjectPool>();
  AppReview* review = managers->AddComponent<AppReview>();

  engine::SceneObject* moneyView = scene.CreateObject("AddMoneyView");
  AddMoneyView* addMoney = moneyView->AddComponent<AddMoneyView>();
  moneyView->SetActive(false);
  built.ui = BuildScreens(scene, *moneyView);
  for (engine::Camera* camera : cameras) built.ui->cameras.emplace_back(camera);

  engine::SceneObject* snapTarget = scene.CreateObject("SnapMoveTarget");
  snapTarget->AddComponent<LevelScrollProvider>()->value.type = ComponentType::SnapTarget;
  snapTarget->AddComponent<ecs::ConvertToEntity>();

  built.gameManager = managers->AddComponent<GameManager>();
  built.gameManager->SetConfig(&config);
  built.gameManager->soundManager = sound;
  built.gameManager->ui = built.ui;
  built.gameManager->addMoneyView = addMoney;
  built.gameManager->appReview = review;
  built.gameManager->snapMoveTarget = &snapTarget->GetTransform();
  built.gameManager->connectionProbeUrl = connectionProbeUrl;

  BuildPlayer(scene, config);
  BuildTimingZone(scene);

  engine::SceneObject* entry = scene.CreateObject("Startup");
  built.startup = entry->AddComponent<Startup>();
  built.startup->ui = built.ui;
  built.startup->gameData = built.gameData;
  built.startup->gameManager = built.gameManager;
  built.startup->soundManager = sound;
  built.startup->analyticEvents = analytics;
  built.startup->pool = pool;
  built.startup->firebase = FirebaseManager::GetInstance();
  return built;
}

}  // namespace lightfoot
