// The app's start through the loading scene: the loading canvas is what the first frames show,
// the game scene is built in steps under an inactive root and takes over once the bar is full
// and the services are ready, carrying the service object along.
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/App.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"

#include "app/LoadingScene.h"
#include "core/GameManager.h"
#include "services/Advertisement.h"
#include "services/FirebaseManager.h"
#include "services/Loader.h"
#include "services/ServicesHarness.h"
#include "systems/Startup.h"
#include "ui/AppReview.h"
#include "ui/UIManager.h"

namespace lightfoot {
namespace {

class LoadingSceneTest : public testsupport::ServicesFixture {
 protected:
  LoadingSceneTest() {
    Advertisement::Shutdown();
    FirebaseManager::Configure(ServiceSettings{}, dataDir_.Path().string(), "test", false);
    load.contentDir = std::string(LF_TEST_FIXTURES "/content");
    load.storeUrl = "https://store.example.org/lightfoot";
  }
  ~LoadingSceneTest() override { Advertisement::Shutdown(); }

  GameLoad load;
};

TEST_F(LoadingSceneTest, LoadingShowsFirstThenTheGameSceneTakesOverWithTheServices) {
  Loader* loader = BuildLoadingScene(Engine(), load);
  engine::Handle<Loader> handle(loader);
  Step();
  // The first frame: only the loading canvas, no game object has been created yet, and none of
  // the load's work has run before it was drawn: the content is still unread.
  EXPECT_EQ(engine::Canvas::InDrawOrder().size(), 1u);
  EXPECT_EQ(Scene().FindFirst<GameManager>(true), nullptr);
  ASSERT_TRUE(loader->operation);
  EXPECT_EQ(loader->operation->StepsDone(), 0u);
  EXPECT_TRUE(load.config.locations.empty());
  Step();
  EXPECT_EQ(loader->operation->StepsDone(), 1u) << "the content, in the second frame";
  EXPECT_FALSE(load.config.locations.empty());
  // Then the sounds and the game scene, a frame each; the scene stays inactive.
  Step(2);
  ASSERT_TRUE(load.scene.gameManager);
  EXPECT_FALSE(load.scene.gameManager->GetObject().ActiveInHierarchy());
  EXPECT_FALSE(load.scene.startup->IsStarted());
  EXPECT_EQ(load.scene.ui->appReview->GetStoreUrl(), "https://store.example.org/lightfoot");

  // The real progress is soon above 0.4, so the bar runs to full at the scene's 3 per second;
  // then the game scene runs its start-up.
  ASSERT_TRUE(
      StepUntil([this] { return load.scene.gameManager->State() == GameState::Start; }, 600));
  EXPECT_FALSE(handle) << "the loading scene is gone";
  FirebaseManager* service = FirebaseManager::GetInstance();
  ASSERT_NE(service, nullptr);
  ASSERT_NE(service->GetTransform().Parent(), nullptr);
  EXPECT_EQ(service->GetTransform().Parent()->GetObject().name, "GameScene");
  EXPECT_EQ(Scene().FindAll<FirebaseManager>().size(), 1u) << "the game scene's copy went away";
  EXPECT_TRUE(log_.ContainsSubstring("Startup load scene"));
  EXPECT_EQ(load.exitCode, 0);
}

TEST_F(LoadingSceneTest, ABarTheBrowserPageStartedRunsOnFromWhereThePageLeftIt) {
  load.barStart = 0.4f;
  Loader* loader = BuildLoadingScene(Engine(), load);
  Step();
  const auto rect = [this](const char* name) {
    engine::SceneObject* object = Scene().Find(name);
    EXPECT_NE(object, nullptr) << name;
    return object ? object->GetComponent<engine::RectTransform>()->WorldRect() : engine::UiRect{};
  };
  const engine::UiRect track = rect("ProgressBar");
  const engine::UiRect done = rect("Downloaded");
  EXPECT_FLOAT_EQ(done.min.x, track.min.x);
  EXPECT_FLOAT_EQ(done.Size().x, 0.4f * 760.f) << "the page's share is full from the first frame";
  // The loader's own fill starts at the page's share and grows over the rest of the track.
  const float before = loader->progressBar->Value();
  EXPECT_FLOAT_EQ(rect("Fill").min.x, done.max.x);
  EXPECT_NEAR(rect("Fill").Size().x, before * 0.6f * 760.f, 0.5f);
  ASSERT_TRUE(StepUntil([loader] { return loader->currentValue >= 0.4f; }, 600));
  EXPECT_NEAR(rect("Fill").Size().x, loader->currentValue * 0.6f * 760.f, 0.5f);
  EXPECT_FLOAT_EQ(rect("Fill").min.x, done.max.x);
}

TEST_F(LoadingSceneTest, BrokenContentStopsTheAppBeforeTheGameSceneIsBuilt) {
  const auto broken = dataDir_.Path() / "broken";
  std::filesystem::create_directories(broken / "templates");
  std::ofstream(broken / "config.json") << R"({"locations": "none"})";
  load.contentDir = broken.string();
  BuildLoadingScene(Engine(), load);
  Step(10);
  EXPECT_EQ(load.exitCode, 1);
  EXPECT_TRUE(engine::App::IsQuitting());
  EXPECT_EQ(Scene().FindFirst<GameManager>(true), nullptr);
}

}  // namespace
}  // namespace lightfoot
