// Screenshots of the screens in a window: each shows its main elements, checked at pixels of
// known colours at known places (not whole-image hashes, which any font or driver change breaks).
#include <gtest/gtest.h>

#include "engine/Input.h"
#include "engine/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/Image.h"

#include "support/ScreenShotFixture.h"
#include "support/SmallContent.h"
#include "ui/BonusCaseScreen.h"
#include "ui/BonusCellsListItem.h"
#include "ui/LevelCompleteScreen.h"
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
  // The skins button (its left edge, away from the caption) and the coin icon beside the money.
  EXPECT_TRUE(Near(PixelAt(*start->skinsButton, {0.08f, 0.5f}), Quiet))
      << PixelAt(*start->skinsButton, {0.08f, 0.5f});
  const engine::Transform* coin = start->menu->GetTransform().Find("Coin");
  ASSERT_NE(coin, nullptr);
  EXPECT_TRUE(Near(PixelAt(coin->GetObject().GetComponent<engine::Image>()->GetTransform()), Warm));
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
  // The claim control is drawn faded (no advertisement is ready), the silhouette is dark.
  const testsupport::Pixel claim = PixelAt(*complete->claimRewardButton, {0.05f, 0.5f});
  EXPECT_GT(claim.g, claim.r + 20) << claim;
  const testsupport::Pixel silhouette = PixelAt(*complete->skinImage);
  EXPECT_LT(silhouette.r + silhouette.g + silhouette.b, 60) << silhouette;
}

TEST_F(ScreenShotTest, TheReviewDialogFillsStarsUpToTheRatingAndShowsItsRateButton) {
  auto* review = ShowScreen<ReviewScreen>();
  ASSERT_TRUE(review->IsOpen());
  review->Rate(3);
  Draw();
  ASSERT_EQ(review->ratingStars.size(), 5u);
  for (size_t i = 0; i < 5; ++i) {
    const auto* star = review->ratingStars[i]->GetComponent<engine::Image>();
    const testsupport::Pixel seen = PixelAt(*star);
    // Three filled stars, two empty ones.
    EXPECT_TRUE(Near(seen, i < 3 ? Warm : Quiet)) << "star " << i + 1 << ": " << seen;
  }
  const engine::Transform* rate = review->GetTransform().Find("Card/RateButton");
  ASSERT_NE(rate, nullptr);
  EXPECT_TRUE(
      Near(PixelAt(*rate->GetObject().GetComponent<engine::Image>(), {0.05f, 0.5f}), Accent));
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
  // The middle of the frame's top and bottom bars, in the frame's own colour.
  const engine::UiRect around =
      navigator->frame.Get()->GetComponent<engine::RectTransform>()->WorldRect();
  const glm::vec2 top{around.Center().x, around.max.y - 4.f};
  const glm::vec2 bottom{around.Center().x, around.min.y + 4.f};
  const testsupport::Pixel frameColour{255, 219, 64};
  EXPECT_TRUE(Near(PixelAtReference(top), frameColour)) << PixelAtReference(top);
  EXPECT_TRUE(Near(PixelAtReference(bottom), frameColour)) << PixelAtReference(bottom);
  // A pointer press hides it.
  backend_.PressAt(NextFrame(), {5.f, 5.f});
  backend_.ReleaseAt(NextFrame() + 1, {5.f, 5.f});
  Step(3);
  Draw();
  EXPECT_FALSE(Near(PixelAtReference(top), frameColour)) << PixelAtReference(top);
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
  const testsupport::Pixel lit = PixelAt(*worn.background.Get(), {0.04f, 0.04f});
  EXPECT_GT(lit.b, 150) << lit;
  EXPECT_TRUE(Near(PixelAt(*locked.background.Get(), {0.04f, 0.04f}), Panel))
      << PixelAt(*locked.background.Get(), {0.04f, 0.04f});
  EXPECT_FALSE(worn.lockIcon->ActiveInHierarchy());
  ASSERT_TRUE(locked.lockIcon->ActiveInHierarchy());
  const auto* lock = locked.lockIcon->GetComponent<engine::Image>();
  EXPECT_TRUE(Near(PixelAt(*lock), Warm)) << PixelAt(*lock);
  const engine::Transform* back = skins->GetTransform().Find("BackButton");
  ASSERT_NE(back, nullptr);
  const auto* backImage = back->GetObject().GetComponent<engine::Image>();
  EXPECT_TRUE(Near(PixelAt(*backImage, {0.05f, 0.5f}), Quiet))
      << PixelAt(*backImage, {0.05f, 0.5f});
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
    EXPECT_TRUE(Near(PixelAt(*cell->icon.Get(), {0.05f, 0.05f}), Quiet))
        << PixelAt(*cell->icon.Get(), {0.05f, 0.05f});
  }
  ASSERT_EQ(cases->keyItems.size(), static_cast<size_t>(config.locationKeysCount));
  for (const auto& key : cases->keyItems) {
    const auto* image = key->GetComponent<engine::Image>();
    EXPECT_TRUE(Near(PixelAt(*image), Warm)) << PixelAt(*image);
  }
}

}  // namespace
}  // namespace lightfoot
