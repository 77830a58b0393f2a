// The interface's juice in the headless backend: a pop and a landing on an element's scale,
// stars landing in turn, coins flying to the counter, each of them still with reduced motion;
// and the icons that stand in for content pictures (a location's, a coin prize's).
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Scene.h"
#include "engine/StoredSettings.h"
#include "engine/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include "content/ContentLoader.h"
#include "support/EngineFixture.h"
#include "ui/BonusCellsListItem.h"
#include "ui/CoinFlight.h"
#include "ui/Icons.h"
#include "ui/LocationLook.h"
#include "ui/Palette.h"
#include "ui/ScalePop.h"

namespace lightfoot {
namespace {

class JuiceTest : public testsupport::EngineFixture {
 protected:
  JuiceTest() {
    canvas_ = Scene().CreateObject("Canvas");
    canvas_->AddComponent<engine::RectTransform>();
    canvas_->AddComponent<engine::Canvas>();
  }

  // A 100 x 100 element at `at` (from the canvas's middle).
  engine::SceneObject* Element(const char* name, glm::vec2 at = {0.f, 0.f},
                               engine::SceneObject* parent = nullptr) {
    engine::SceneObject* object =
        Scene().CreateObject(name, &(parent ? *parent : *canvas_).GetTransform());
    auto* rect = object->AddComponent<engine::RectTransform>();
    rect->anchoredPosition = at;
    rect->sizeDelta = {100.f, 100.f};
    return object;
  }
  static float ScaleOf(const engine::SceneObject& object) {
    return object.GetTransform().localScale.x;
  }
  void ReduceMotion() { engine::CurrentSettings().SetInt("reduced_motion", 1); }

  engine::SceneObject* canvas_ = nullptr;
};

TEST_F(JuiceTest, APopSwellsToItsPeakAndSettlesBackAtTheElementsOwnScale) {
  engine::SceneObject* counter = Element("Counter");
  counter->GetTransform().localScale = {2.f, 2.f, 1.f};
  auto* pop = counter->AddComponent<ScalePop>();
  Step();
  pop->Pop();
  float highest = 0.f;
  for (int frame = 0; frame < 12; ++frame) {
    Step();
    highest = std::max(highest, ScaleOf(*counter));
  }
  EXPECT_NEAR(highest, 2.f * pop->peak, 0.02f);
  EXPECT_FLOAT_EQ(ScaleOf(*counter), 2.f);
  EXPECT_FALSE(pop->IsPlaying());
  // A pop over a pop under way still settles at the element's own scale.
  pop->Pop();
  Step(3);
  pop->Pop();
  Step(12);
  EXPECT_FLOAT_EQ(ScaleOf(*counter), 2.f);
}

TEST_F(JuiceTest, StarsLandInTurnFromLargeToTheirSizeAndSparkAsTheyArrive) {
  std::vector<engine::SceneObject*> stars;
  std::vector<engine::ParticleEffect*> sparks;
  for (int i = 0; i < 3; ++i) {
    engine::SceneObject* star = Element("Star", {static_cast<float>(i) * 150.f, 0.f});
    auto* burst = star->AddComponent<engine::ParticleEffect>();
    burst->burst = 5;
    burst->rate = 0.f;
    burst->lifetime = 1.f;
    star->AddComponent<ScalePop>()->sparks = burst;
    stars.push_back(star);
    sparks.push_back(burst);
  }
  stars[1]->SetActive(false);  // not awarded: skipped, so the third lands second
  Step();
  LandInTurn(stars);
  EXPECT_FLOAT_EQ(ScaleOf(*stars[0]), 0.f);
  EXPECT_FLOAT_EQ(ScaleOf(*stars[2]), 0.f);
  Step();  // the first comes in large, the other waits unseen
  EXPECT_GT(ScaleOf(*stars[0]), 1.3f);
  EXPECT_FLOAT_EQ(ScaleOf(*stars[2]), 0.f);
  StepSeconds(0.2f);  // the first has landed with its sparks; the other is on its way in
  EXPECT_FLOAT_EQ(ScaleOf(*stars[0]), 1.f);
  EXPECT_GT(sparks[0]->ParticleCount(), 0u);
  EXPECT_GT(ScaleOf(*stars[2]), 1.f);
  EXPECT_EQ(sparks[2]->ParticleCount(), 0u);
  StepSeconds(0.2f);
  EXPECT_FLOAT_EQ(ScaleOf(*stars[2]), 1.f);
  EXPECT_GT(sparks[2]->ParticleCount(), 0u);
  // Closed mid-landing, a star opens again at its size.
  LandInTurn(stars);
  stars[2]->SetActive(false);
  EXPECT_FLOAT_EQ(ScaleOf(*stars[2]), 1.f);
}

TEST_F(JuiceTest, CoinsFlyInTurnToTheCounterWhichPopsAsEachLands) {
  // Coins for an amount: a few for little, more for more, never more than the most.
  CoinFlight defaults;
  for (auto [amount, coins] : {std::pair{0, 0}, {-5, 0}, {5, 3}, {40, 4}, {1000, 10}})
    EXPECT_EQ(defaults.CoinsFor(amount), coins) << amount;

  engine::SceneObject* counter = Element("Counter", {300.f, 800.f});
  auto* pop = counter->AddComponent<ScalePop>();
  engine::SceneObject* layer = Scene().CreateObject("CoinFlight", &canvas_->GetTransform());
  layer->AddComponent<engine::RectTransform>()->Stretch();
  auto* flight = layer->AddComponent<CoinFlight>();
  flight->target = counter->GetComponent<engine::RectTransform>();
  flight->counter = pop;
  Step();
  const engine::UiRect won{{400.f, 400.f}, {600.f, 500.f}};
  flight->Launch(won, 40);
  Step();
  ASSERT_EQ(flight->Flying(), 4);
  ASSERT_EQ(flight->coins.size(), 4u);
  const auto* first = flight->coins[0]->GetComponent<engine::RectTransform>();
  EXPECT_TRUE(flight->coins[0]->ActiveSelf());
  EXPECT_EQ(first->GetObject().GetComponent<engine::Image>()->picture.path, icons::Coin);
  // On its way the first coin stands between where it was won and the counter, above the line.
  StepSeconds(0.25f);
  const glm::vec2 at = first->WorldRect().Center();
  const glm::vec2 end = counter->GetComponent<engine::RectTransform>()->WorldRect().Center();
  EXPECT_GT(at.y, won.Center().y);
  EXPECT_LT(glm::distance(at, end), glm::distance(won.Center(), end));
  // The first lands at half a second and pops the counter; the rest 40 ms apart after it.
  StepSeconds(0.27f);
  EXPECT_EQ(flight->Flying(), 3);
  EXPECT_FALSE(flight->coins[0]->ActiveSelf());
  EXPECT_TRUE(pop->IsPlaying());
  StepSeconds(0.15f);
  EXPECT_EQ(flight->Flying(), 0);
  for (const auto& coin : flight->coins) EXPECT_FALSE(coin->ActiveSelf());
  // The next flight reuses the coins.
  flight->Launch(won, 30);
  StepSeconds(0.1f);
  EXPECT_EQ(flight->coins.size(), 4u);
  EXPECT_EQ(flight->Flying(), 3);
  // A screen closed with coins in the air puts them away.
  layer->SetActive(false);
  EXPECT_EQ(flight->Flying(), 0);
  layer->SetActive(true);
  // Nothing flies to a counter that is not on show.
  counter->SetActive(false);
  flight->Launch(won, 40);
  EXPECT_EQ(flight->Flying(), 0);
}

TEST_F(JuiceTest, WithReducedMotionNothingFliesPopsOrLandsAndStarsShowAtOnce) {
  ReduceMotion();
  engine::SceneObject* counter = Element("Counter");
  auto* pop = counter->AddComponent<ScalePop>();
  engine::SceneObject* star = Element("Star");
  star->AddComponent<ScalePop>();
  engine::SceneObject* layer = Scene().CreateObject("CoinFlight", &canvas_->GetTransform());
  layer->AddComponent<engine::RectTransform>()->Stretch();
  auto* flight = layer->AddComponent<CoinFlight>();
  flight->target = counter->GetComponent<engine::RectTransform>();
  flight->counter = pop;
  Step();
  flight->Launch({{0.f, 0.f}, {100.f, 100.f}}, 500);
  pop->Pop();
  LandInTurn({star});
  Step();
  EXPECT_EQ(flight->Flying(), 0);
  EXPECT_FALSE(pop->IsPlaying());
  EXPECT_FLOAT_EQ(ScaleOf(*counter), 1.f);
  EXPECT_FLOAT_EQ(ScaleOf(*star), 1.f);
}

TEST_F(JuiceTest, ALocationShowsItsOwnPictureOrElseItsEmblemInItsAccent) {
  engine::Image* icon = Element("Icon")->AddComponent<engine::Image>();
  Configuration::Location city;
  city.id = "city";
  ShowLocationIcon(*icon, city, 1);
  EXPECT_EQ(icon->picture.path, icons::City);
  EXPECT_EQ(icon->color, palette::AccentOf("city"));
  // A location the emblems do not name gets the building, in its own spare accent.
  Configuration::Location unnamed;
  unnamed.id = "rooftops";
  ShowLocationIcon(*icon, unnamed, 0);
  EXPECT_EQ(icon->picture.path, icons::Building);
  EXPECT_EQ(icon->color, palette::AccentOf("rooftops"));
  // The content's own picture, at the index asked for, untinted.
  city.icons = {{"Icons/city-start"}, {"Icons/city-next"}};
  ShowLocationIcon(*icon, city, 1);
  EXPECT_EQ(icon->picture.path, "Icons/city-next");
  EXPECT_EQ(icon->color, engine::Color::White());
}

// A location added to the content without an emblem would show the spare building, and two
// locations sharing an accent would read as one on the roadmap.
TEST_F(JuiceTest, EveryInstalledLocationHasItsOwnEmblemAndAccent) {
  const Configuration config = LoadConfiguration(std::string(LF_DATA_DIR) + "/config.json");
  ASSERT_FALSE(config.locations.empty());
  std::set<std::string> emblems;
  std::set<std::vector<float>> accents;
  for (const Configuration::Location& location : config.locations) {
    SCOPED_TRACE(location.id);
    const std::string emblem = icons::OfLocation(location.id);
    EXPECT_NE(emblem, icons::Building);
    EXPECT_TRUE(emblems.insert(emblem).second);
    const engine::Color accent = palette::AccentOf(location.id);
    EXPECT_TRUE(accents.insert({accent.r, accent.g, accent.b}).second);
  }
}

TEST_F(JuiceTest, ACoinPrizeShowsTheContentsCaseIconOrElseTheCoin) {
  Configuration config;
  EXPECT_EQ(CoinCaseIcon(config).path, icons::Coin);
  config.bonusCaseIcons = {{""}};
  EXPECT_EQ(CoinCaseIcon(config).path, icons::Coin);
  config.bonusCaseIcons = {{"Icons/Coins"}, {"Icons/Other"}};
  EXPECT_EQ(CoinCaseIcon(config).path, "Icons/Coins");
}

}  // namespace
}  // namespace lightfoot
