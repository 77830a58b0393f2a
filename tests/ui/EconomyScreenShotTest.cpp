// Screenshots of the skins screen and the bonus case screen in a window: tabs, list items and
// their previews, the buying options, the closed and opened cells, the keys and the best prize,
// checked at pixels of known colours at the widgets' places.
#include <algorithm>

#include <gtest/gtest.h>

#include "engine/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"

#include "content/ContentLoader.h"
#include "objects/GameComponents.h"
#include "support/ScreenShotFixture.h"
#include "support/SmallContent.h"
#include "ui/BonusCaseScreen.h"
#include "ui/BonusCellsListItem.h"
#include "ui/Icons.h"
#include "ui/Palette.h"
#include "ui/SkinsScreen.h"

// The system's OpenGL and D-Bus libraries keep allocations until exit that the leak checker of a
// sanitizer build reports; they are not ours to free, so leak checking is off for this program.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

namespace lightfoot {
namespace {

using Rarity = Configuration::Skin::Rarity;
using Availability = Configuration::Skin::Availability;

using namespace testsupport::layoutpixel;

class EconomyScreenShotTest : public testsupport::ScreenShotFixture {
 protected:
  void SetUp() override {
    ScreenShotFixture::SetUp();
    if (IsSkipped()) return;
    // The game's templates (the preview studio and the skins' models); the screens' content is
    // the small one below.
    engine::ComponentRegistry registry;
    RegisterGameComponents(registry);
    LoadContent(LF_DATA_DIR, Engine().Templates(), registry);
    config.locations.push_back(testsupport::SmallLocation("office"));
    AddSkin("Agent", Rarity::Usual, Availability::Default, 0);
    AddSkin("Brannock", Rarity::Usual, Availability::Default, 500);
    AddSkin("Corsair", Rarity::Usual, Availability::Default, 300);
    config.skins.back().levelsToUnlock = 5;
    AddSkin("Cyborg", Rarity::Rare, Availability::Case, 4000);
    config.skinRenderer.path = "UI/SkinRenderer";
    testsupport::AddMoneyCases(config, {50, 100});
    StartGame(config);
  }

  void AddSkin(const char* id, Rarity rarity, Availability availability, int cost) {
    testsupport::AddSkin(config, id, rarity, {availability}, cost).prefab.path =
        std::string("Skins/") + id;
  }

  Configuration config;
};

TEST_F(EconomyScreenShotTest, TheSkinsScreenShowsTabsItemsPreviewsAndBuyingOptions) {
  scene.gameManager->SetMoney(800);
  scene.gameData->ExploreSkin("Brannock");
  scene.gameManager->OpenSkins();
  StepSeconds(0.5f);
  auto* skins = scene.ui->GetScreen<SkinsScreen>();
  ASSERT_TRUE(skins->IsOpen());
  skins->OnItemClick(skins->ItemOf(scene.gameManager->GetSkin("Brannock")));
  StepSeconds(0.5f);
  Draw();

  // The usual tab open in its rarity colour, the rare one beside it in a darker shade of its own.
  ASSERT_EQ(skins->skinsTabs.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    const testsupport::Pixel seen = PixelAt(*skins->skinsTabs[i]->bacground, {0.12f, 0.5f});
    const engine::Color colour = skins->itemBackgroundColors[i];
    EXPECT_TRUE(Near(seen, Of(i == 0 ? colour : palette::Shaded(colour, -0.45f)), 12))
        << "tab " << i << ": " << seen;
  }
  // The selected item (Brannock) in the rarity colour under its glow; the others on the panel.
  const SkinsListItem& selected = *skins->ItemOf(scene.gameManager->GetSkin("Brannock"));
  const testsupport::Pixel chosen = PixelAt(*selected.background, {0.06f, 0.5f});
  EXPECT_GT(chosen.b, chosen.r + 60) << chosen;
  const SkinsListItem& other = *skins->ItemOf(scene.gameManager->GetSkin("Agent"));
  EXPECT_TRUE(Near(PixelAt(*other.background, {0.06f, 0.5f}), Panel, 12))
      << PixelAt(*other.background, {0.06f, 0.5f});
  // Previews: the unlocked Agent and the explored Brannock show their models, drawn by their
  // studios: a line through the preview crosses shades from dark cloth to the light face (an
  // empty or missing preview is one flat colour). The undiscovered Corsair is its figure's dark
  // silhouette on the card.
  for (const SkinsListItem* item : {&selected, &other}) {
    int darkest = 765, brightest = 0;
    for (float y = 0.2f; y <= 0.85f; y += 0.05f) {
      const testsupport::Pixel seen = PixelAt(*item->icon, {0.5f, y});
      darkest = std::min(darkest, seen.r + seen.g + seen.b);
      brightest = std::max(brightest, seen.r + seen.g + seen.b);
    }
    EXPECT_GT(brightest - darkest, 90) << item->Skin()->id;
  }
  const SkinsListItem& unknown = *skins->ItemOf(scene.gameManager->GetSkin("Corsair"));
  int dark = 0, card = 0;
  for (float y = 0.1f; y <= 0.9f; y += 0.05f) {
    const testsupport::Pixel seen = PixelAt(*unknown.unknownIcon, {0.5f, y});
    (seen.r + seen.g + seen.b < 90 ? dark : card) += 1;
  }
  EXPECT_GT(dark, 3);  // the figure
  EXPECT_GT(card, 0);  // and the card around it: a silhouette, not a box
  // The buy option (accent) and the coin advertisement (violet, as every advertisement's
  // button) for the locked selection.
  EXPECT_TRUE(Near(PixelAt(*skins->buyOptionButton, {0.5f, 0.12f}), Accent, 16))
      << PixelAt(*skins->buyOptionButton, {0.5f, 0.12f});
  const testsupport::Pixel earn = PixelAt(*skins->rewardOptionButton, {0.5f, 0.12f});
  EXPECT_GT(earn.b, earn.g + 80) << earn;
}

TEST_F(EconomyScreenShotTest, TheBonusCaseScreenShowsClosedCellsKeysAndAnOpenedPrize) {
  scene.gameManager->OpenBonusGame();
  scene.gameManager->OpenBonusCases();
  StepSeconds(0.5f);
  auto* bonus = scene.ui->GetScreen<BonusCaseScreen>();
  ASSERT_TRUE(bonus->IsOpen());
  ASSERT_EQ(bonus->cells.size(), 9u);
  Draw();
  // Some pixel along the middle row of a widget (an icon's ink) in `color`.
  const auto across = [&](const engine::Component& widget, testsupport::Pixel color) {
    for (float x = 0.05f; x < 0.96f; x += 0.03f) {
      if (Near(PixelAt(widget, {x, 0.5f}), color, 24)) return true;
    }
    return false;
  };
  // Nine closed cases (a card with a gold briefcase), three gold keys, and the rare skin as the
  // best prize, its model in view.
  for (size_t i = 0; i < bonus->cells.size(); ++i) {
    const testsupport::Pixel card = PixelAt(*bonus->cells[i], {0.08f, 0.5f});
    EXPECT_TRUE(Near(card, Panel, 12)) << "cell " << i << ": " << card;
    EXPECT_EQ(bonus->cells[i]->icon->picture.path, icons::Case);
    EXPECT_TRUE(across(*bonus->cells[i]->icon.Get(), Warm)) << "cell " << i;
  }
  ASSERT_EQ(bonus->keyItems.size(), 3u);
  for (const auto& key : bonus->keyItems) {
    EXPECT_TRUE(across(key->GetTransform(), Of(palette::KeyGold)));
  }
  EXPECT_TRUE(bonus->bestCaseSkin->GetObject().ActiveSelf());
  EXPECT_FALSE(bonus->bestCaseIcon->GetObject().ActiveSelf());
  const testsupport::Pixel prize = PixelAt(*bonus->bestCaseSkin, {0.5f, 0.6f});
  EXPECT_GT(prize.r + prize.g + prize.b, 150) << prize;

  // Open a coin cell: as it flips (narrowing to an edge), warm sparks fly out over where its
  // sides stood; then it shows a coin and its amount in white.
  size_t coins = 0;
  while (bonus->cells[coins]->Bonus.type != Configuration::BonusCase::Type::Money) ++coins;
  BonusCellsListItem& opened = *bonus->cells[coins].Get();
  const engine::UiRect footprint =
      opened.GetObject().GetComponent<engine::RectTransform>()->WorldRect();
  auto sparks = [&] {
    int warm = 0;
    for (float x : {0.05f, 0.1f, 0.15f, 0.2f, 0.8f, 0.85f, 0.9f, 0.95f}) {
      for (float y = 0.05f; y < 0.96f; y += 0.05f) {
        const glm::vec2 at = footprint.min + footprint.Size() * glm::vec2{x, y};
        warm += Near(PixelAtReference(at), Warm, 50) ? 1 : 0;
      }
    }
    return warm;
  };
  EXPECT_EQ(sparks(), 0);
  opened.GetObject().GetComponent<engine::Button>()->Click();
  StepSeconds(0.2f);
  Draw();
  EXPECT_GT(sparks(), 0);
  StepSeconds(0.5f);
  Draw();

  EXPECT_EQ(opened.icon->picture.path, icons::Coin);
  EXPECT_TRUE(across(*opened.icon.Get(), Warm));
  EXPECT_EQ(opened.value->text, std::to_string(opened.Bonus.money));
  int bright = 0;
  for (float x = 0.3f; x <= 0.7f; x += 0.02f) {
    const testsupport::Pixel seen = PixelAt(*opened.value, {x, 0.5f});
    bright += seen.r > 200 && seen.g > 200 && seen.b > 200 ? 1 : 0;
  }
  EXPECT_GT(bright, 0) << "no digit drawn on the opened cell";
  // The closed neighbour keeps its case, and two keys remain.
  const size_t closed = coins == 0 ? 1 : 0;
  EXPECT_TRUE(Near(PixelAt(*bonus->cells[closed], {0.08f, 0.5f}), Panel, 12));
  EXPECT_EQ(bonus->cells[closed]->icon->picture.path, icons::Case);
  EXPECT_FALSE(bonus->keyItems[2]->ActiveSelf());
}

}  // namespace
}  // namespace lightfoot
