// Screenshots of the screens in a window: each shows its main elements, checked at pixels of
// known colours at known places (not whole-image hashes, which any font or driver change breaks).
#include <gtest/gtest.h>

#include "engine/Input.h"
#include "engine/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"

#include "support/ScreenShotFixture.h"
#include "support/SmallContent.h"
#include "ui/BonusCaseScreen.h"
#include "ui/BonusCellsListItem.h"
#include "ui/Icons.h"
#include "ui/LevelCompleteScreen.h"
#include "ui/Palette.h"
#include "ui/ReviewScreen.h"
#include "ui/SkinsListItem.h"
#include "ui/SkinsScreen.h"
#include "ui/StartScreen.h"

// The system's OpenGL and D-Bus libraries keep allocations until exit that the leak checker of a
// sanitizer build reports; they are not ours to free, so leak checking is off for this program.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

namespace lightfoot {
namespace {

using namespace testsupport::layoutpixel;

class ScreenShotTest : public testsupport::ScreenShotFixture {
 protected:
  void SetUp() override {
    ScreenShotFixture::SetUp();
    if (IsSkipped()) return;
    for (const char* id : {"tutorial", "office"})
      config.locations.push_back(testsupport::SmallLocation(id));
    testsupport::AddSkin(config, "Agent");
    testsupport::AddSkin(config, "Spy").levelsToUnlock = 4;
    StartGame(config);
    scene.gameManager->SetLocation(&config.locations[1]);
  }

  Configuration config;
};

TEST_F(ScreenShotTest, TheStartScreenShowsItsCoinsRoadmapAndButtons) {
  scene.gameManager->SetLevel(1);
  scene.gameManager->ShowStartScreen();
  StepSeconds(0.2f);
  auto* start = scene.ui->GetScreen<StartScreen>();
  ASSERT_TRUE(start->IsOpen());
  Draw();
  // The bars: the level played (passed), the one about to be played (flashing over the passed
  // colour's neighbour, so only its hue is checked), the next one.
  ASSERT_EQ(start->roadmapItems.size(), 3u);
  EXPECT_TRUE(Near(PixelAt(*start->roadmapItems[0]->image), Of(start->passedLevel)))
      << PixelAt(*start->roadmapItems[0]->image);
  const testsupport::Pixel current = PixelAt(*start->roadmapItems[1]->image);
  EXPECT_GT(current.r, current.b + 60) << current;
  EXPECT_TRUE(Near(PixelAt(*start->roadmapItems[2]->image), Of(start->nextLevel)))
      << PixelAt(*start->roadmapItems[2]->image);
  // The skins button (its left edge, away from the caption) in the secondary colour, and the
  // coin icon beside the money in gold.
  EXPECT_TRUE(Near(PixelAt(*start->skinsButton, {0.08f, 0.5f}), Of(palette::Secondary), 12))
      << PixelAt(*start->skinsButton, {0.08f, 0.5f});
  const engine::Transform* coin = start->menu->GetTransform().Find("Coin");
  ASSERT_NE(coin, nullptr);
  const auto* coinIcon = coin->GetObject().GetComponent<engine::Text>();
  ASSERT_NE(coinIcon, nullptr);
  // The coin is a gold ring round its sign: somewhere across its middle it is gold.
  bool gold = false;
  for (float x = 0.1f; x < 0.95f; x += 0.05f)
    gold = gold || Near(PixelAt(*coinIcon, {x, 0.5f}), Warm, 24);
  EXPECT_TRUE(gold);
}

TEST_F(ScreenShotTest, LevelCompleteShowsTheRewardBarTheSkinProgressAndTheClaim) {
  scene.gameManager->SetLevel(1);
  scene.gameManager->Play();
  Step();
  auto* complete = scene.ui->GetScreen<LevelCompleteScreen>();
  complete->SetLevelReward(40);
  scene.gameManager->CompleteLevel();
  StepSeconds(2.5f);  // the skin fill has run up and the no-thanks control shows
  ASSERT_TRUE(complete->IsOpen());
  Draw();
  // The multiplier bar's middle zone (x5) in the warm colour, above its caption.
  const engine::Transform* bar = complete->bonusMultiplier->GetTransform().Parent();
  ASSERT_NE(bar, nullptr);
  const auto* zoneFive = bar->Children()[2]->GetObject().GetComponent<engine::Image>();
  ASSERT_NE(zoneFive, nullptr);
  EXPECT_TRUE(Near(PixelAt(*zoneFive, {0.5f, 0.9f}), Warm)) << PixelAt(*zoneFive, {0.5f, 0.9f});
  // The skin progress: the filled part of the bar in the accent colour at its left end.
  EXPECT_GT(complete->skinFill->fillAmount, 0.1f);
  EXPECT_TRUE(Near(PixelAt(*complete->skinFill, {0.03f, 0.5f}), Accent))
      << PixelAt(*complete->skinFill, {0.03f, 0.5f});
  // The claim control is drawn faded (no advertisement is ready).
  const testsupport::Pixel claim = PixelAt(*complete->claimRewardButton, {0.1f, 0.5f});
  EXPECT_GT(claim.g, claim.r + 20) << claim;
  // The next skin's card shows its preview twice: as a silhouette, and in colour up to the fill.
  std::vector<const engine::RawImage*> previews;
  complete->skinImage->GetObject().VisitTree(false, [&](const engine::SceneObject& object) {
    if (const auto* preview = object.GetComponent<engine::RawImage>()) previews.push_back(preview);
    return true;
  });
  ASSERT_EQ(previews.size(), 2u);
  EXPECT_TRUE(previews[0]->silhouette);
  EXPECT_NE(previews[0]->texture, nullptr);
  EXPECT_EQ(previews[0]->texture, previews[1]->texture);
}

TEST_F(ScreenShotTest, TheReviewDialogFillsStarsUpToTheRatingAndShowsItsRateButton) {
  auto* review = ShowScreen<ReviewScreen>(1.f);  // its stars have landed
  ASSERT_TRUE(review->IsOpen());
  review->Rate(3);
  Draw();
  ASSERT_EQ(review->ratingStars.size(), 5u);
  for (size_t i = 0; i < 5; ++i) {
    const auto* star = review->ratingStars[i]->GetComponent<engine::Image>();
    ASSERT_EQ(star->picture.path, icons::StarEmpty);
    const testsupport::Pixel seen = PixelAt(*star);
    // Three filled stars; two empty ones, whose middle shows the card through them.
    if (i < 3) {
      EXPECT_TRUE(Near(seen, Warm)) << "star " << i + 1 << ": " << seen;
    } else {
      EXPECT_LT(seen.r + seen.g + seen.b, 150) << "star " << i + 1 << ": " << seen;
    }
  }
  const engine::Transform* rate = review->GetTransform().Find("Card/RateButton");
  ASSERT_NE(rate, nullptr);
  EXPECT_TRUE(
      Near(PixelAt(*rate->GetObject().GetComponent<engine::Image>(), {0.1f, 0.5f}), Accent, 12))
      << PixelAt(*rate->GetObject().GetComponent<engine::Image>(), {0.1f, 0.5f});
}

TEST_F(ScreenShotTest, TheKeyboardFocusIsDrawnAroundTheFocusedButton) {
  scene.gameManager->ShowStartScreen();
  StepSeconds(0.2f);
  auto* navigator = Scene().FindFirst<engine::FocusNavigator>();
  ASSERT_NE(navigator, nullptr);
  backend_.KeyAt(NextFrame(), engine::Key::Next);
  Step(2);
  ASSERT_NE(navigator->Focused(), nullptr);
  Draw();
  // The middle of the ring's top and bottom edges: white, brighter than anything around.
  const engine::UiRect around =
      navigator->frame.Get()->GetComponent<engine::RectTransform>()->WorldRect();
  const glm::vec2 top{around.Center().x, around.max.y - 3.f};
  const glm::vec2 bottom{around.Center().x, around.min.y + 3.f};
  const auto white = [](testsupport::Pixel seen) {
    return std::min({seen.r, seen.g, seen.b}) > 150 &&
           std::max({seen.r, seen.g, seen.b}) - std::min({seen.r, seen.g, seen.b}) < 40;
  };
  EXPECT_TRUE(white(PixelAtReference(top))) << PixelAtReference(top);
  EXPECT_TRUE(white(PixelAtReference(bottom))) << PixelAtReference(bottom);
  // A pointer press hides it.
  backend_.PressAt(NextFrame(), {5.f, 5.f});
  backend_.ReleaseAt(NextFrame() + 1, {5.f, 5.f});
  Step(3);
  Draw();
  EXPECT_FALSE(white(PixelAtReference(top))) << PixelAtReference(top);
}

TEST_F(ScreenShotTest, TheSkinsScreenShowsTheWornSkinLitAndALockedOneWithItsLock) {
  scene.gameManager->OpenSkins();
  StepSeconds(0.4f);
  auto* skins = scene.ui->GetScreen<SkinsScreen>();
  ASSERT_TRUE(skins->IsOpen());
  Draw();
  // Agent (worn) and Spy (locked), in the content's order; the corners show the backgrounds.
  ASSERT_GE(skins->skinsItems.size(), 2u);
  const SkinsListItem& worn = *skins->skinsItems[0].Get();
  const SkinsListItem& locked = *skins->skinsItems[1].Get();
  const testsupport::Pixel lit = PixelAt(*worn.background.Get(), {0.5f, 0.08f});
  EXPECT_GT(lit.b, 150) << lit;
  EXPECT_TRUE(Near(PixelAt(*locked.background.Get(), {0.5f, 0.08f}), Panel, 12))
      << PixelAt(*locked.background.Get(), {0.5f, 0.08f});
  EXPECT_FALSE(worn.lockIcon->ActiveInHierarchy());
  ASSERT_TRUE(locked.lockIcon->ActiveInHierarchy());
  const auto* lock = locked.lockIcon->GetComponent<engine::Text>();
  ASSERT_NE(lock, nullptr);
  EXPECT_TRUE(Near(PixelAt(*lock), Warm)) << PixelAt(*lock);
  const engine::Transform* back = skins->GetTransform().Find("BackButton");
  ASSERT_NE(back, nullptr);
  const auto* backImage = back->GetObject().GetComponent<engine::Image>();
  EXPECT_TRUE(Near(PixelAt(*backImage, {0.1f, 0.5f}), Quiet, 12))
      << PixelAt(*backImage, {0.1f, 0.5f});
}

TEST_F(ScreenShotTest, TheBonusCaseScreenShowsNineClosedCasesAndTheKeys) {
  for (int money : {50, 100}) {
    Configuration::BonusCase bonus;
    bonus.money = money;
    config.bonusCases.push_back(bonus);
  }
  scene.gameManager->OpenBonusGame();
  scene.gameManager->OpenBonusCases();
  StepSeconds(0.4f);
  auto* cases = scene.ui->GetScreen<BonusCaseScreen>();
  ASSERT_TRUE(cases->IsOpen());
  Draw();
  ASSERT_EQ(cases->cells.size(), 9u);
  for (const auto& cell : cases->cells) {
    EXPECT_TRUE(Near(PixelAt(*cell.Get(), {0.08f, 0.5f}), Panel, 12))
        << PixelAt(*cell.Get(), {0.08f, 0.5f});
  }
  ASSERT_EQ(cases->keyItems.size(), static_cast<size_t>(config.locationKeysCount));
  for (const auto& key : cases->keyItems) {
    // A gold key somewhere across its middle.
    bool gold = false;
    for (float x = 0.05f; x < 0.96f; x += 0.05f)
      gold = gold || Near(PixelAt(key->GetTransform(), {x, 0.5f}), Of(palette::KeyGold), 24);
    EXPECT_TRUE(gold);
  }
}

}  // namespace
}  // namespace lightfoot
