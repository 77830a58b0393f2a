#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/SceneLoad.h"
#include "engine/ui/Slider.h"

#include "services/FirebaseManager.h"
#include "services/Loader.h"
#include "services/ServicesHarness.h"

namespace {

// A loading scene with a bar and a pop-up, loading a scene of nine steps that each wait for a
// gate of the test, so the real progress is whatever the test lets it be (0.1 per step).
class LoaderTest : public testsupport::ServicesFixture {
 protected:
  void SetUp() override {
    gates.assign(9, false);
    engine::SceneObject* object = Scene().CreateObject("Loading");
    bar = object->AddComponent<engine::Slider>();
    popup = Scene().CreateObject("Popup");
    gameRoot = Scene().CreateObject("GameScene");
    loader = object->AddComponent<lightfoot::Loader>();
    loader->progressBar = bar;
    loader->connectionPopup = popup;
    loader->loadNextScene = [this] {
      std::vector<engine::SceneLoadOperation::Step> steps;
      for (size_t i = 0; i < gates.size(); ++i)
        steps.push_back({"step", [](engine::SceneLoadOperation&) {},
                         [this, i] { return static_cast<bool>(gates[i]); }});
      auto operation = Engine().LoadSceneAsync(std::move(steps), gameRoot);
      operation->onActivated = [this] { ++activations; };
      return operation;
    };
    AddServices();
  }
  void OpenGates(size_t count) {
    for (size_t i = 0; i < count; ++i) gates[i] = true;
  }
  // Steps until the scene is activated or `frames` frames have run; returns the frames run.
  int StepUntilActivated(int frames) {
    for (int i = 0; i < frames; ++i) {
      if (activations > 0) return i;
      Step();
    }
    return frames;
  }

  std::vector<bool> gates;
  engine::Slider* bar = nullptr;
  engine::SceneObject* popup = nullptr;
  engine::SceneObject* gameRoot = nullptr;
  lightfoot::Loader* loader = nullptr;
  int activations = 0;
};

TEST_F(LoaderTest, BelowTheSmoothMarkTheBarCreepsTowardsItNotTowardsTheRealProgress) {
  OpenGates(2);  // progress 0.2, target 0.22
  Step(4);
  ASSERT_TRUE(loader->isLoading);
  EXPECT_NEAR(loader->targetValue, 0.2222f, 1e-3f);
  // 0.025 bar units per second: after 20 s the bar is at its mark of 0.4 and stays there.
  StepSeconds(10.f);
  EXPECT_NEAR(loader->currentValue, 0.25f, 0.01f);
  EXPECT_NEAR(bar->Value(), loader->currentValue, 1e-6f);
  StepSeconds(12.f);
  EXPECT_FLOAT_EQ(loader->currentValue, 0.4f);
  // Above the mark it runs towards the real progress at 0.25 per second.
  OpenGates(9);
  StepSeconds(1.f);
  EXPECT_NEAR(loader->currentValue, 0.65f, 0.02f);
  EXPECT_EQ(activations, 0) << "the service has not started";
}

TEST_F(LoaderTest, AFastLoadWithASlowServiceWaitsAtAFullBarAndActivatesWhenReady) {
  OpenGates(9);
  StepSeconds(8.f);
  EXPECT_FLOAT_EQ(loader->currentValue, 1.f);
  EXPECT_FALSE(loader->isReady);
  EXPECT_EQ(activations, 0);
  EXPECT_TRUE(popup->ActiveSelf());
  firebase->Initialize();
  ASSERT_TRUE(StepUntil([this] { return loader->isReady; }));
  EXPECT_FALSE(popup->ActiveSelf());
  EXPECT_EQ(activations, 0);
  Step();
  EXPECT_EQ(activations, 1) << "activated in the first frame after readiness";
  EXPECT_TRUE(gameRoot->ActiveSelf());
  EXPECT_TRUE(log_.ContainsSubstring("Startup Firebase initialized"));
  EXPECT_TRUE(log_.ContainsSubstring("Startup Firebase fetched config"));
  EXPECT_TRUE(log_.ContainsSubstring("Startup load scene"));
  // The service object moved into the loaded scene.
  EXPECT_EQ(firebase->GetTransform().Parent(), &gameRoot->GetTransform());
}

TEST_F(LoaderTest, ASlowLoadWithAReadyServiceActivatesOnlyOnceTheBarIsExactlyFull) {
  firebase->Initialize();
  ASSERT_TRUE(StepUntil([this] { return loader->isReady; }));
  OpenGates(5);
  StepSeconds(2.f);
  EXPECT_LT(loader->currentValue, 1.f);
  EXPECT_EQ(activations, 0);
  // Held at the real progress of 0.5 (target 0.56); the frames the service took to start ran too.
  const float held = loader->currentValue;
  EXPECT_GT(held, 0.45f);
  EXPECT_LE(held, 0.5556f);
  OpenGates(9);
  // From there to 1 at 0.25 bar units per second of 60 frames, activated in the frame after the
  // bar became full (and was drawn so).
  const int expected = static_cast<int>((1.f - held) / 0.25f * 60.f) + 1;
  EXPECT_NEAR(StepUntilActivated(400), expected, 2);
  EXPECT_NEAR(loader->currentValue, 1.f, 1e-6f);
  EXPECT_EQ(activations, 1);
}

// Slow frames take the bar to full in long steps (0.3 of it each, at the scene's 3 per second and
// 10 frames a second): the game still takes over only from a bar that was drawn full.
TEST_F(LoaderTest, SlowFramesStillShowTheFullBarBeforeTheGameTakesOver) {
  firebase->Initialize();
  ASSERT_TRUE(StepUntil([this] { return loader->isReady; }));
  OpenGates(9);
  loader->progressAnimationMultiplier = 3.f;
  backend_.SetFrameTime(0.1f);
  std::vector<float> shown;
  for (int frame = 0; frame < 20 && activations == 0; ++frame) {
    Step();
    if (activations == 0) shown.push_back(bar->Value());
  }
  ASSERT_EQ(activations, 1);
  ASSERT_FALSE(shown.empty());
  EXPECT_FLOAT_EQ(shown.back(), 1.f) << "the last bar drawn before the game";
  EXPECT_LT(shown.front(), 0.8f) << "the bar ran in long steps";
}

TEST_F(LoaderTest, AFailedRemoteFetchStillEndsTheWait) {
  // No remote source at all: the fetch fails at once and the built-in defaults stay active.
  OpenGates(9);
  firebase->Initialize();
  ASSERT_TRUE(StepUntil([] { return lightfoot::FirebaseManager::IsFetchedRemoteConfig(); }));
  StepSeconds(8.f);
  EXPECT_EQ(activations, 1);
}

TEST_F(LoaderTest, ASilentServiceHoldsTheFullBarUntilTheTimeOutThenLoadingGoesOn) {
  OpenGates(9);
  // Not started at all: neither readiness flag ever comes. The bar is full after about 4 s.
  StepSeconds(14.8f);
  EXPECT_FLOAT_EQ(loader->currentValue, 1.f);
  EXPECT_FALSE(loader->isReady);
  EXPECT_EQ(activations, 0);
  EXPECT_TRUE(popup->ActiveSelf());
  EXPECT_FALSE(log_.ContainsSubstring("not ready"));
  // 15 s after the start: the pop-up goes, and the scene takes over in the next frame.
  StepSeconds(0.3f);
  EXPECT_TRUE(loader->isReady);
  EXPECT_FALSE(popup->ActiveSelf());
  EXPECT_EQ(activations, 1);
  EXPECT_TRUE(
      log_.Contains("Startup services not ready after 15 seconds; loading goes on without them"));
  EXPECT_FALSE(log_.ContainsSubstring("Startup Firebase initialized"));
}

TEST_F(LoaderTest, AServiceReadyBeforeTheTimeOutIsNotOverruled) {
  // A slow load past the time-out: the wait had already ended, nothing is warned about.
  firebase->Initialize();
  ASSERT_TRUE(StepUntil([this] { return loader->isReady; }));
  OpenGates(3);
  StepSeconds(16.f);
  EXPECT_EQ(activations, 0);
  EXPECT_FALSE(log_.ContainsSubstring("not ready"));
  OpenGates(9);
  StepSeconds(3.f);
  EXPECT_EQ(activations, 1);
}

}  // namespace
