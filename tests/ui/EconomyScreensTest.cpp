// The screens that show skins and pay prizes, in the real game scene with the local ad network:
// the bonus case game, the skins screen and its list items, and the skin unlocked screen.
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/AtomicFile.h"
#include "engine/StoredSettings.h"
#include "engine/Time.h"
#include "engine/animation/Animation.h"
#include "engine/animation/ParticleEffect.h"
#include "engine/render/Screen.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/Text.h"

#include "app/GameScene.h"
#include "content/Configuration.h"
#include "core/GameManager.h"
#include "save/GameData.h"
#include "services/AdOverlay.h"
#include "services/Advertisement.h"
#include "services/AnalyticsCapture.h"
#include "services/ServicesHarness.h"
#include "support/SmallContent.h"
#include "systems/Startup.h"
#include "ui/BonusCaseScreen.h"
#include "ui/CoinsCounter.h"
#include "ui/Icons.h"
#include "ui/LevelCompleteScreen.h"
#include "ui/SkinUnlockedScreen.h"
#include "ui/SkinsScreen.h"
#include "ui/UIManager.h"
#include "util/Extensions.h"

namespace lightfoot {
namespace {

using Rarity = Configuration::Skin::Rarity;
using Availability = Configuration::Skin::Availability;

class EconomyScreensTest : public testsupport::ServicesFixture {
 protected:
  EconomyScreensTest() {
    // The bonus cells are dealt by the shared generator: a fixed seed deals the same cells.
    Extensions::Seed(1);
    Advertisement::Shutdown();
    testsupport::AddLocation(config, "office", 12, 4).clue = "KEY";
    AddSkin("Agent", Rarity::Usual, Availability::Default, 0, 0, 0);
    AddSkin("Redmask", Rarity::Usual, Availability::Default, 300, 10, 0);
    AddSkin("Brannock", Rarity::Usual, Availability::Default, 500, 0, 0);
    AddSkin("Cyborg", Rarity::Rare, Availability::Case, 4000, 0, 0);
    AddSkin("Golden", Rarity::Epic, Availability::Default, 8000, 0, 3);
    AddSkin("Phantom", Rarity::Epic, Availability::Default, 8000, 0, 3);
    AddSkin("Viper", Rarity::Epic, Availability::Default, 8000, 0, 3);
    testsupport::AddMoneyCases(config, {50, 100});
    config.shopAdReward = 200;
  }
  ~EconomyScreensTest() override { Advertisement::Shutdown(); }

  void AddSkin(const char* id, Rarity rarity, Availability availability, int cost, int levels,
               int ads) {
    Configuration::Skin& skin = testsupport::AddSkin(config, id, rarity, {availability}, cost);
    skin.levelsToUnlock = levels;
    skin.adsToUnlock = ads;
  }

  // The scene with the first run answered and the ads loaded.
  // `fill` false: a network that fills no request, so no ad is ever ready.
  void Start(bool fill = true) {
    FirebaseManager::Configure(ServiceSettings{}, dataDir_.Path().string(), "test", false);
    scene = BuildGameScene(Engine(), config, "");
    if (!fill) Advertisement::Instance()->networkSettings.fillRate = 0.f;
    engine::StoredSettings& stored = engine::CurrentSettings();
    stored.SetInt("prefsVersion", scene.gameData->prefsVersion);
    stored.SetInt("terms", 1);
    stored.SetInt("consent", 1);
    ASSERT_TRUE(StepUntil([this] { return scene.startup->IsStarted(); }));
    StepSeconds(0.6f);
    ASSERT_EQ(Advertisement::IsReady("Reward_Keys"), fill);
  }
  GameManager& Game() { return *scene.gameManager; }
  template <typename T>
  T& Screen() {
    return *scene.ui->GetScreen<T>();
  }
  static bool Shown(const engine::Handle<engine::Button>& button) {
    return button.Get() && button->GetObject().ActiveInHierarchy();
  }
  // Waits out the test ad's countdown and closes it.
  void WatchAd() {
    AdOverlay& overlay = *Advertisement::Instance()->overlay.Get();
    ASSERT_TRUE(StepUntil([&] { return overlay.IsOpen(); }, 30));
    ASSERT_TRUE(StepUntil([&] { return overlay.CanClose(); }, 600));
    overlay.closeButton->Click();
    StepSeconds(0.7f);  // the close, then the reward check
  }
  void OpenCell(BonusCaseScreen& screen, size_t index) {
    screen.cells.at(index).Get()->GetObject().GetComponent<engine::Button>()->Click();
  }
  // The bonus game on show, with its cells dealt.
  BonusCaseScreen& OpenBonusCases() {
    Game().OpenBonusGame();
    Game().OpenBonusCases();
    Step();
    return Screen<BonusCaseScreen>();
  }
  // The first dealt cell that holds `money` coins.
  static size_t CellWith(const BonusCaseScreen& screen, int money) {
    for (size_t i = 0; i < screen.cells.size(); ++i) {
      const auto& bonus = screen.cells[i]->Bonus;
      if (bonus.type == Configuration::BonusCase::Type::Money && bonus.money == money) return i;
    }
    ADD_FAILURE() << "no cell holds " << money;
    return 0;
  }
  // The skins screen open on its epic tab, its advertisement button refreshed.
  SkinsScreen& OpenEpicTab() {
    Game().OpenSkins();
    Step();
    SkinsScreen& screen = Screen<SkinsScreen>();
    SelectTab(screen, Rarity::Epic);
    StepSeconds(1.1f);
    return screen;
  }
  void SelectTab(SkinsScreen& screen, Rarity rarity) {
    for (const auto& tab : screen.skinsTabs) {
      if (tab->Rarity() == rarity) tab->GetObject().GetComponent<engine::Button>()->Click();
    }
  }

  // Declared before scene, so it is destroyed after it: members are destroyed in reverse order.
  Configuration config;
  GameScene scene;
  AnalyticsCapture analytics;
};

// A player with almost the largest count of coins: every payment stops at that count instead of
// wrapping round to nothing, and the count is what the save holds.
TEST_F(EconomyScreensTest, EveryPaymentStopsAtTheLargestCountOfCoins) {
  constexpr int Largest = std::numeric_limits<int>::max();
  struct Case {
    const char* name;
    std::function<void()> pay;
  };
  const Case cases[] = {
      {"level reward taken without the advertisement",
       [this] {
         Screen<LevelCompleteScreen>().SetLevelReward(1000);
         Screen<LevelCompleteScreen>().Continue(false);
       }},
      {"level reward multiplied by a watched advertisement",
       [this] {
         Screen<LevelCompleteScreen>().SetLevelReward(1000000000);  // three times is past it
         Screen<LevelCompleteScreen>().Continue(true);
         WatchAd();
       }},
      {"coins of a shop advertisement",
       [this] {
         Game().OpenSkins();
         Step();
         SkinsScreen& screen = Screen<SkinsScreen>();
         screen.OnItemClick(screen.ItemOf(Game().GetSkin("Brannock")));
         StepSeconds(1.1f);
         screen.rewardOptionButton->Click();
         WatchAd();
       }},
      {"coins of a bonus case",
       [this] {
         BonusCaseScreen& screen = OpenBonusCases();
         OpenCell(screen, CellWith(screen, 100));
         StepSeconds(2.5f);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Advertisement::Shutdown();
    FirebaseManager::Shutdown();
    MakeEngine();
    Start();
    Game().SetMoney(Largest - 5);
    c.pay();
    EXPECT_EQ(Game().Money(), Largest);
    ASSERT_TRUE(scene.gameData->Save());
    std::string saved;
    ASSERT_TRUE(engine::ReadWholeFile((dataDir_.Path() / GameData::FileName).string(), &saved));
    EXPECT_EQ(GameData::Data::FromJson(saved).money, Largest);
  }
}

TEST_F(EconomyScreensTest, TheBonusGameDealsNineCellsOffersKeysOnceAndEndsOnContinue) {
  Start();
  Game().OpenBonusGame();
  Game().OpenBonusCases();
  Step();
  BonusCaseScreen& screen = Screen<BonusCaseScreen>();
  ASSERT_EQ(screen.cells.size(), 9u);
  int skins = 0;
  for (const auto& cell : screen.cells) {
    skins += cell->Bonus.type == Configuration::BonusCase::Type::Skin ? 1 : 0;
  }
  EXPECT_EQ(skins, 1);  // Cyborg, the one rare case skin
  EXPECT_TRUE(screen.bestCaseSkin->GetObject().ActiveSelf());
  EXPECT_EQ(screen.bestCaseLabel->text, "");
  // 1080 / 1920 is 0.5625, above one half, so the grid gets the smaller scale.
  EXPECT_FLOAT_EQ(screen.cellsTransform->GetTransform().localScale.x, 0.8f);  // 1080 x 1920
  auto shownKeys = [&] {
    int count = 0;
    for (const auto& key : screen.keyItems) count += key->ActiveSelf() ? 1 : 0;
    return count;
  };
  EXPECT_EQ(shownKeys(), 3);

  // Open the coin cells first: two quick taps open only the first while its coins are paid.
  std::vector<size_t> coins;
  for (size_t i = 0; i < screen.cells.size(); ++i) {
    if (screen.cells[i]->Bonus.type == Configuration::BonusCase::Type::Money) coins.push_back(i);
  }
  // The second tap falls within the payout of the first. It must neither open its cell nor cost a
  // key, which is why two keys remain and not one.
  OpenCell(screen, coins[0]);
  OpenCell(screen, coins[1]);
  EXPECT_TRUE(screen.cells[coins[0]]->isOpen);
  EXPECT_FALSE(screen.cells[coins[1]]->isOpen);
  EXPECT_EQ(shownKeys(), 2);
  // A coin prize takes two seconds: it is paid after the first, and the counter starts after the
  // second. The cells accept taps again after that.
  StepSeconds(2.1f);
  OpenCell(screen, coins[1]);
  StepSeconds(2.1f);
  OpenCell(screen, coins[2]);
  EXPECT_EQ(Game().RemainingKeys(), 0);
  // The waits bracket both marks, counted from the last key: at 1.9 s there is no offer, at 2.1 s
  // the claim is there without the refusal, and at 3.7 s, past the mark at 3.5 s, both are there.
  StepSeconds(1.9f);
  EXPECT_FALSE(Shown(screen.claimRewardButton));
  StepSeconds(0.2f);  // 2 s after the last key: the offer, the no-thanks 1.5 s later
  EXPECT_TRUE(Shown(screen.claimRewardButton));
  EXPECT_FALSE(Shown(screen.noThanksButton));
  StepSeconds(1.6f);
  EXPECT_TRUE(Shown(screen.noThanksButton));

  screen.claimRewardButton->Click();
  WatchAd();
  EXPECT_EQ(Game().RemainingKeys(), 3);
  EXPECT_EQ(shownKeys(), 3);
  EXPECT_EQ(analytics.Count("Reward_Keys"), 1);
  // Spends the refilled keys on the fourth to sixth coin cells, each after the payout of the one
  // before.
  for (size_t i = 3; i < 6; ++i) {
    OpenCell(screen, coins.size() > i ? coins[i] : 0);
    StepSeconds(2.1f);
  }
  // With the 2.1 s of the loop this is 4.1 s after the last key, past the time at which the first
  // offer appeared, so a second one would be visible by now.
  StepSeconds(2.f);
  // The content allows one extra set: no second offer, only the continue control.
  EXPECT_FALSE(Shown(screen.claimRewardButton));
  EXPECT_TRUE(Shown(screen.continueButton));
  screen.continueButton->Click();
  EXPECT_EQ(Game().State(), GameState::Start);
  EXPECT_FALSE(Game().IsBonusCaseGame);
  // Closing may remove the cells, clear their handles or merely hide them; each of these counts as
  // gone.
  EXPECT_TRUE(screen.cells.empty() || screen.cells.front().Get() == nullptr ||
              !screen.cells.front()->GetObject().ActiveInHierarchy());
}

TEST_F(EconomyScreensTest, ListItemsShowWhatThePlayerKnowsOfEachSkin) {
  testsupport::AddLocation(config, "tutorial", 2, 4);
  AddSkin("Legendary", Rarity::Legend, Availability::Default, 0, 0, 3);
  Start();
  SkinsScreen& screen = Screen<SkinsScreen>();
  Game().OpenSkins();
  Step();
  auto item = [&](const char* id, Rarity rarity) -> SkinsListItem& {
    for (const auto& tab : screen.skinsTabs) {
      if (tab->Rarity() == rarity) screen.SelectTab(tab.Get());
    }
    SkinsListItem* found = screen.ItemOf(Game().GetSkin(id));
    EXPECT_NE(found, nullptr) << id;
    return *found;
  };
  auto shown = [](const auto& handle) { return handle.Get() && handle->GetObject().ActiveSelf(); };
  auto shownObject = [](const auto& handle) { return handle.Get() && handle->ActiveSelf(); };

  SkinsListItem& rare = item("Cyborg", Rarity::Rare);
  EXPECT_TRUE(rare.IsUnknown());
  EXPECT_TRUE(shown(rare.unknownIcon));
  EXPECT_EQ(rare.unlockLabel->text, "BONUS\nGAME");
  EXPECT_TRUE(shownObject(rare.lockIcon));
  scene.gameData->ExploreSkin("Cyborg");
  rare.UpdateItem();
  EXPECT_FALSE(rare.IsUnknown());
  EXPECT_TRUE(shown(rare.icon));
  EXPECT_FALSE(shown(rare.unlockLabel));
  EXPECT_TRUE(shownObject(rare.lockIcon));

  SkinsListItem& usual = item("Redmask", Rarity::Usual);
  EXPECT_TRUE(usual.IsUnknown());  // 10 levels needed, none completed
  EXPECT_EQ(usual.unlockLabel->text, "LVL 10");
  EXPECT_TRUE(shown(usual.unlockLabel));
  EXPECT_FALSE(shownObject(usual.label));  // no advertisements needed: no counter
  // The tutorial's levels do not count towards a skin's level: 2 of them and 8 of the office
  // leave the skin of 10 unknown; the 9th and 10th of the office show it.
  for (int level = 0; level < 2; ++level)
    scene.gameData->GetLevel("tutorial", level)->completed = true;
  for (int level = 0; level < 8; ++level)
    scene.gameData->GetLevel("office", level)->completed = true;
  usual.UpdateItem();
  EXPECT_TRUE(usual.IsUnknown());
  EXPECT_TRUE(shown(usual.unknownIcon));
  for (int level = 8; level < 10; ++level)
    scene.gameData->GetLevel("office", level)->completed = true;
  usual.UpdateItem();
  EXPECT_FALSE(usual.IsUnknown());
  EXPECT_TRUE(shown(usual.icon));

  // A price only where one is charged: the advertisements of a skin outside the epic tab never
  // count, so none shows a counter, whatever the content says.
  SkinsListItem& legend = item("Legendary", Rarity::Legend);
  EXPECT_FALSE(shownObject(legend.label));
  EXPECT_TRUE(shownObject(legend.lockIcon));

  SkinsListItem& epic = item("Golden", Rarity::Epic);
  EXPECT_TRUE(epic.IsUnknown());
  EXPECT_FALSE(shown(epic.unlockLabel));
  EXPECT_FALSE(shownObject(epic.lockIcon));
  EXPECT_EQ(epic.counterOuter->text, "0/3");
  scene.gameData->GetSkin("Golden")->watchedAds = 3;
  scene.gameData->UnlockSkin("Golden");
  epic.UpdateItem();
  EXPECT_TRUE(shown(epic.icon));
  EXPECT_FALSE(shownObject(epic.label));
  EXPECT_FALSE(shownObject(epic.lockIcon));
}

TEST_F(EconomyScreensTest, BuyingTakesExactlyTheCostAndAPreviewIsTakenOffOnClose) {
  Start();
  // Exactly Brannock's cost, which checks the boundary: a balance equal to the price is enough and
  // leaves 0.
  Game().SetMoney(500);
  Game().OpenSkins();
  Step();
  SkinsScreen& screen = Screen<SkinsScreen>();
  ASSERT_EQ(screen.currentSkinTab->Rarity(), Rarity::Usual);
  EXPECT_EQ(screen.selectedSkin->id, "Agent");
  EXPECT_FALSE(Shown(screen.buyOptionButton));  // an unlocked skin has no options

  screen.OnItemClick(screen.ItemOf(Game().GetSkin("Brannock")));
  EXPECT_EQ(Game().Skin()->id, "Brannock");  // worn while previewed
  EXPECT_TRUE(Shown(screen.buyOptionButton));
  EXPECT_EQ(screen.buyOptionText->text, "for 500");
  EXPECT_EQ(screen.rewardOptionText->text, "Earn 200");
  screen.buyOptionButton->Click();
  EXPECT_EQ(Game().Money(), 0);
  EXPECT_TRUE(Game().IsSkinUnlocked("Brannock"));
  EXPECT_EQ(analytics.Last("Skin_purchase")->Parameter("skin"), "Brannock");
  EXPECT_FALSE(Shown(screen.buyOptionButton));
  // The balance is already 0 and would not reveal a second purchase, so the number of reported
  // purchases is checked instead.
  screen.buyOptionButton->Click();  // hidden: nothing more is paid
  EXPECT_EQ(analytics.Count("Skin_purchase"), 1);

  // Redmask needs 10 levels: unknown, so a tap does not select it.
  screen.OnItemClick(screen.ItemOf(Game().GetSkin("Redmask")));
  EXPECT_EQ(screen.selectedSkin->id, "Brannock");
  // Overwrites the worn skin in the save data, so the check after Back() passes only if closing
  // the screen puts Brannock back on.
  scene.gameData->Progress().skin = "Agent";
  screen.Back();
  Step();
  EXPECT_EQ(Game().Skin()->id, "Brannock");  // the last unlocked selection stays on
}

TEST_F(EconomyScreensTest, ACoinAdvertisementPaysTheRewardAndAFailedOneNothing) {
  Start();
  Game().OpenSkins();
  Step();
  SkinsScreen& screen = Screen<SkinsScreen>();
  screen.OnItemClick(screen.ItemOf(Game().GetSkin("Brannock")));
  StepSeconds(1.1f);  // the availability refresh
  ASSERT_TRUE(screen.rewardOptionButton->IsInteractable());
  screen.rewardOptionButton->Click();
  Advertisement::Instance()->overlay->Close();  // closed before the countdown ends
  StepSeconds(0.7f);
  EXPECT_EQ(Game().Money(), 0);
  StepSeconds(0.5f);
  screen.rewardOptionButton->Click();
  WatchAd();
  EXPECT_EQ(Game().Money(), 200);
  // The coins fly from the button that earned them.
  EXPECT_EQ(screen.coinFlight->Flying(), screen.coinFlight->CoinsFor(200));
}

TEST_F(EconomyScreensTest, ClaimedSkinIsUnlockedSelectedReportedOnceDeclinedExplored) {
  Start();
  // Declining comes first with Brannock, claiming second with Redmask. The single "Reward_skin"
  // event counted after the loop therefore also shows that declining reports nothing.
  for (bool claim : {false, true}) {
    SCOPED_TRACE(claim);
    Game().SetState(GameState::LevelComplete);
    // The earned skin, the state and the flag are set by hand, in place of a level played to its
    // end. All three are set before the screen is opened.
    Screen<LevelCompleteScreen>().earnedSkin = Game().GetSkin(claim ? "Redmask" : "Brannock");
    Game().UnlockSkin = true;
    Game().SkinUnlockedScreen();
    SkinUnlockedScreen& screen = Screen<SkinUnlockedScreen>();
    EXPECT_EQ(screen.rarityText->text, "USUAL SKIN");
    EXPECT_TRUE(Shown(screen.claimRewardButton));
    EXPECT_FALSE(Shown(screen.noThanksButton));
    StepSeconds(2.1f);
    EXPECT_TRUE(Shown(screen.noThanksButton));
    if (claim) {
      screen.claimRewardButton->Click();
      WatchAd();
    } else {
      screen.noThanksButton->Click();
    }
    StepSeconds(1.2f);
    const std::string id = claim ? "Redmask" : "Brannock";
    // Only the claim unlocks the skin, but either answer leaves it explored, so a declined skin is
    // known to the player from then on.
    EXPECT_EQ(Game().IsSkinUnlocked(id), claim);
    EXPECT_TRUE(Game().IsSkinExplored(id));
    EXPECT_EQ(Game().State(), GameState::Start);
  }
  EXPECT_EQ(analytics.Count("Reward_skin"), 1);
  EXPECT_EQ(analytics.Last("Reward_skin")->Parameter("skin"), "Redmask");
  EXPECT_EQ(scene.gameData->Progress().skin, "Redmask");
}

TEST_F(EconomyScreensTest, CoinCountersRunFromTheOldAmountToTheNewOneOverASecond) {
  Start();
  Game().SetMoney(500);
  Game().OpenSkins();
  Step();
  SkinsScreen& skins = Screen<SkinsScreen>();
  engine::Text& skinsMoney = *skins.money->counterText.Get();
  EXPECT_EQ(skinsMoney.text, "500");  // set at once on opening
  skins.OnItemClick(skins.ItemOf(Game().GetSkin("Brannock")));
  skins.buyOptionButton->Click();
  EXPECT_EQ(Game().Money(), 0);
  EXPECT_EQ(skinsMoney.text, "500");
  backend_.SetFrameTime(0.25f);
  std::vector<std::string> shown;
  for (int frame = 0; frame < 5; ++frame) {
    Step();
    shown.push_back(skinsMoney.text);
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"375", "250", "125", "0", "0"}));
  skins.Back();
  backend_.SetFrameTime(1.f / 60.f);
  Step();

  // A coin prize of the bonus game: paid one second after the cell opens, counted up after
  // another second, while the cells stay closed to taps.
  BonusCaseScreen& bonus = OpenBonusCases();
  CoinsCounter& counter = *bonus.money.Get();
  EXPECT_EQ(counter.counterText->text, "0");
  OpenCell(bonus, CellWith(bonus, 100));
  StepSeconds(1.5f);
  EXPECT_EQ(Game().Money(), 100);
  EXPECT_EQ(counter.counterText->text, "0");
  ASSERT_TRUE(StepUntil([&] { return counter.count; }, 60));
  // As it counts, the prize's coins fly there from the cell, which shows the coin.
  EXPECT_EQ(bonus.coinFlight->Flying(), bonus.coinFlight->CoinsFor(100));
  EXPECT_EQ(bonus.cells[CellWith(bonus, 100)]->icon->picture.path, icons::Coin);
  EXPECT_EQ(counter.countFrom, 0);
  EXPECT_EQ(counter.countTo, 100);
  EXPECT_LT(std::stoi(counter.counterText->text), 100);
  StepSeconds(1.1f);
  EXPECT_EQ(counter.counterText->text, "100");
  EXPECT_FALSE(counter.count);
}

TEST_F(EconomyScreensTest, TabsItemsAndCellsPlayTheirClips) {
  Start();
  Game().OpenSkins();
  Step();
  SkinsScreen& skins = Screen<SkinsScreen>();
  ASSERT_EQ(skins.skinsTabs.size(), 3u);  // usual, rare, epic
  auto playing = [](const engine::Handle<engine::Animation>& animation) {
    return animation.Get() ? std::string(animation->PlayingClipName()) : std::string("none");
  };
  // The usual tab is on show when the screen opens, so it plays the expanding clip and the others
  // idle.
  EXPECT_EQ(playing(skins.skinsTabs[0]->anim), "SkinTabExpand");
  EXPECT_EQ(playing(skins.skinsTabs[1]->anim), "SkinTabIdle");
  SelectTab(skins, Rarity::Rare);
  Step();
  EXPECT_EQ(playing(skins.skinsTabs[0]->anim), "SkinTabIdle");
  EXPECT_EQ(playing(skins.skinsTabs[1]->anim), "SkinTabExpand");
  StepSeconds(0.5f);  // the clips hold their last pose: the tab on show stays larger
  EXPECT_FLOAT_EQ(skins.skinsTabs[1]->GetTransform().localScale.x, 1.1f);
  EXPECT_FLOAT_EQ(skins.skinsTabs[0]->GetTransform().localScale.x, 1.f);

  SelectTab(skins, Rarity::Usual);
  SkinsListItem& item = *skins.ItemOf(Game().GetSkin("Brannock"));
  item.GetObject().GetComponent<engine::Button>()->Click();
  Step();
  EXPECT_EQ(playing(item.animations), "PickUnlockItem");
  StepSeconds(0.5f);
  // The pick clip must end at the item's normal size; a scale left over would stay, since clips
  // hold their last pose.
  EXPECT_FLOAT_EQ(item.GetTransform().localScale.x, 1.f);
  skins.Back();
  Step();

  BonusCaseScreen& bonus = OpenBonusCases();
  // Taken before the tap, so the clip and the scale are read from the very cell that is opened.
  BonusCellsListItem& cell = *bonus.cells[CellWith(bonus, 50)].Get();
  OpenCell(bonus, CellWith(bonus, 50));
  Step();
  EXPECT_EQ(playing(cell.anim), "BonusCellOpen");
  EXPECT_LT(cell.GetTransform().localScale.x, 1.f);  // turning over
  StepSeconds(0.5f);
  EXPECT_FLOAT_EQ(cell.GetTransform().localScale.x, 1.f);
  // The log would name a clip that was asked for but is absent from an animation, on whichever
  // widget it happened above.
  EXPECT_FALSE(log_.ContainsSubstring("has no clip"));
}

TEST_F(EconomyScreensTest, UnlockingASkinBurstsInItsPreviewAndOpeningACellOverIt) {
  Start();
  Game().SetMoney(500);
  Game().OpenSkins();
  Step();
  SkinsScreen& skins = Screen<SkinsScreen>();
  ASSERT_FALSE(skins.unlockParticles.empty());
  skins.OnItemClick(skins.ItemOf(Game().GetSkin("Brannock")));
  EXPECT_FALSE(skins.unlockParticles[0]->IsPlaying());
  skins.buyOptionButton->Click();
  for (const auto& effect : skins.unlockParticles) EXPECT_TRUE(effect->IsPlaying());
  // In front of the bought skin's studio, whose camera draws the sparks into its preview.
  const SkinRenderer& studio = *skins.ItemOf(Game().GetSkin("Brannock"))->skinRenderer.Get();
  EXPECT_NEAR(skins.unlockParticles[0]->GetTransform().Position().x, studio.root->Position().x,
              1e-3f);
  skins.Back();
  Step();
  for (const auto& effect : skins.unlockParticles) EXPECT_EQ(effect->ParticleCount(), 0u);

  BonusCaseScreen& bonus = OpenBonusCases();
  size_t skinCell = 0;
  for (size_t i = 0; i < bonus.cells.size(); ++i) {
    if (bonus.cells[i]->Bonus.type == Configuration::BonusCase::Type::Skin) skinCell = i;
  }
  BonusCellsListItem& coins = *bonus.cells[CellWith(bonus, 50)].Get();
  BonusCellsListItem& prize = *bonus.cells[skinCell].Get();
  EXPECT_FALSE(prize.openParticle->IsPlaying());
  OpenCell(bonus, CellWith(bonus, 50));
  EXPECT_TRUE(coins.openParticle->IsPlaying());
  StepSeconds(2.1f);
  OpenCell(bonus, skinCell);
  EXPECT_TRUE(prize.openParticle->IsPlaying());
  ASSERT_NE(prize.skinRenderer.Get(), nullptr);  // the won skin's preview beside the burst
}

TEST_F(EconomyScreensTest, TheSkinUnlockedScreenBurstsOnOpeningAndOnTheClaim) {
  Start();
  Game().SetState(GameState::LevelComplete);
  Screen<LevelCompleteScreen>().earnedSkin = Game().GetSkin("Redmask");
  Game().UnlockSkin = true;
  Game().SkinUnlockedScreen();
  SkinUnlockedScreen& screen = Screen<SkinUnlockedScreen>();
  engine::ParticleEffect& victory = *screen.VictoryParticle.Get();
  EXPECT_TRUE(victory.IsPlaying());
  EXPECT_NEAR(victory.GetTransform().Position().x, -100.f, 1e-3f);  // in the podium's studio
  // The opening burst has to end first, or the check after the claim could not tell a second burst
  // from the first.
  StepSeconds(2.1f);
  EXPECT_FALSE(victory.IsPlaying());
  screen.claimRewardButton->Click();
  WatchAd();
  EXPECT_TRUE(Game().IsSkinUnlocked("Redmask"));
  EXPECT_TRUE(victory.IsPlaying());
}

TEST_F(EconomyScreensTest, RandomEpicPicksCountToTheSeededSkinsUntilOneIsUnlocked) {
  Start();
  Extensions::Seed(3);
  SkinsScreen& screen = OpenEpicTab();
  auto watched = [&](const char* id) { return scene.gameData->GetSkin(id)->watchedAds; };
  std::vector<std::string> picks;
  for (int round = 0; round < 9 && picks.size() == static_cast<size_t>(round); ++round) {
    ASSERT_TRUE(screen.unlockRandomButton->IsInteractable());
    const int before[] = {watched("Golden"), watched("Phantom"), watched("Viper")};
    screen.unlockRandomButton->Click();
    EXPECT_TRUE(screen.IsUnlocking);
    WatchAd();
    // The pick walks the locked items a quarter second each; the screen cannot be left meanwhile.
    EXPECT_TRUE(screen.IsUnlocking);
    screen.Back();
    Step();
    EXPECT_TRUE(screen.IsOpen());
    ASSERT_TRUE(StepUntil([&] { return !screen.IsUnlocking; }, 120));
    const int after[] = {watched("Golden"), watched("Phantom"), watched("Viper")};
    const char* ids[] = {"Golden", "Phantom", "Viper"};
    for (size_t i = 0; i < 3; ++i) {
      if (after[i] == before[i] + 1) picks.emplace_back(ids[i]);
    }
    if (Game().IsSkinUnlocked(picks.empty() ? "" : picks.back())) break;
    StepSeconds(1.1f);  // the button's availability refresh
  }
  EXPECT_EQ(picks,
            (std::vector<std::string>{"Phantom", "Viper", "Golden", "Phantom", "Viper", "Viper"}));
  EXPECT_TRUE(Game().IsSkinUnlocked("Viper"));
  EXPECT_FALSE(Game().IsSkinUnlocked("Golden"));
  EXPECT_EQ(screen.selectedSkin->id, "Viper");
  EXPECT_TRUE(screen.unlockParticles[0]->IsPlaying());
  EXPECT_EQ(screen.ItemOf(Game().GetSkin("Golden"))->counterOuter->text, "1/3");
  EXPECT_EQ(screen.ItemOf(Game().GetSkin("Phantom"))->counterOuter->text, "2/3");
  EXPECT_FALSE(screen.ItemOf(Game().GetSkin("Viper"))->label->ActiveSelf());
  // Two epic skins are still locked: the button stays.
  EXPECT_TRUE(Shown(screen.unlockRandomButton));
}

// The random pick walks the locked items for a while; the screen may go meanwhile (the
// connection screen replaces it). The pick ends with it: the watched advertisement counts, and
// the next opening takes tabs, loads items and lets the player leave.
TEST_F(EconomyScreensTest, ARandomPickCutShortByAnotherScreenEndsCleanly) {
  Start();
  Extensions::Seed(3);
  SkinsScreen& screen = OpenEpicTab();
  auto watched = [&] {
    int sum = 0;
    for (const char* id : {"Golden", "Phantom", "Viper"})
      sum += scene.gameData->GetSkin(id)->watchedAds;
    return sum;
  };
  screen.unlockRandomButton->Click();
  WatchAd();
  ASSERT_TRUE(screen.IsUnlocking) << "the pick walks the items";
  Game().SetInternetConnection(false);  // the connection screen takes over
  Step();
  ASSERT_FALSE(screen.IsOpen());
  EXPECT_FALSE(screen.IsUnlocking);
  EXPECT_EQ(watched(), 1) << "the advertisement watched counts for the pick";
  Game().SetInternetConnection(true);
  Step();

  Game().OpenSkins();
  Step();
  ASSERT_TRUE(screen.IsOpen());
  EXPECT_FALSE(screen.skinsItems.empty());
  SelectTab(screen, Rarity::Usual);
  ASSERT_NE(screen.currentSkinTab.Get(), nullptr) << "the tab is taken";
  EXPECT_EQ(screen.currentSkinTab->Rarity(), Rarity::Usual);
  screen.Back();
  Step();
  EXPECT_FALSE(screen.IsOpen());

  // Closed while its advertisement still shows: nothing waits for the answer.
  OpenEpicTab();
  screen.unlockRandomButton->Click();
  ASSERT_TRUE(StepUntil([] { return Advertisement::Instance()->overlay->IsOpen(); }, 30));
  Game().SetInternetConnection(false);
  Step();
  EXPECT_FALSE(screen.IsUnlocking);
  Game().SetInternetConnection(true);
  WatchAd();
  Game().OpenSkins();
  Step();
  SelectTab(screen, Rarity::Usual);
  ASSERT_NE(screen.currentSkinTab.Get(), nullptr) << "the tab is taken";
  EXPECT_EQ(screen.currentSkinTab->Rarity(), Rarity::Usual);
  EXPECT_EQ(watched(), 1) << "an answer after the screen went pays nothing";
}

// With a network that fills nothing the buttons stay faded, but a press made before a refresh
// (or any call) must not wait for an answer that never comes: each screen stays usable.
TEST_F(EconomyScreensTest, RewardedRequestsWithoutAnAdLeaveEveryScreenUsable) {
  Start(/*fill=*/false);
  AdOverlay& overlay = *Advertisement::Instance()->overlay.Get();

  // The level complete claim: the screen stays, no thanks pays and moves on.
  Game().SetLocation(&config.locations[0]);
  Game().SetLevel(4);
  Game().Play();
  Step();
  LevelCompleteScreen& complete = Screen<LevelCompleteScreen>();
  complete.SetLevelReward(40);
  Game().CompleteLevel();
  Game().ShowCompleteScreen();
  StepSeconds(2.1f);
  complete.GetReward();
  Step();
  EXPECT_FALSE(overlay.IsOpen());
  EXPECT_FALSE(complete.claimRewardButton->IsInteractable());
  const int before = Game().Money();
  ASSERT_TRUE(complete.noThanksButton->IsInteractable());
  complete.noThanksButton->Click();
  EXPECT_EQ(Game().Money(), before + 40);
  StepSeconds(1.2f);

  // The skin unlocked claim (Brannock, earned at 0 levels, comes next): no thanks leads on.
  SkinUnlockedScreen& unlocked = Screen<SkinUnlockedScreen>();
  ASSERT_TRUE(unlocked.IsOpen());
  ASSERT_EQ(unlocked.rewardSkin->id, "Brannock");
  StepSeconds(2.1f);
  unlocked.Continue(true);
  Step();
  EXPECT_FALSE(overlay.IsOpen());
  ASSERT_TRUE(unlocked.noThanksButton->IsInteractable());
  unlocked.noThanksButton->Click();
  StepSeconds(1.2f);
  EXPECT_EQ(Game().Level(), 5);
  EXPECT_FALSE(Game().IsSkinUnlocked("Brannock"));

  // More keys in the bonus game: the offer stays, and its no thanks ends the game.
  BonusCaseScreen& cases = OpenBonusCases();
  cases.ShowGetMoreKeys();
  cases.GetMoreKeys();
  StepSeconds(3.f);
  EXPECT_FALSE(overlay.IsOpen());
  ASSERT_TRUE(Shown(cases.noThanksButton));
  cases.noThanksButton->Click();
  Step();
  EXPECT_FALSE(Game().IsBonusCaseGame);
  EXPECT_FALSE(cases.IsOpen());

  // The random epic unlock: the screen is not locked; tabs and Back work.
  Game().OpenSkins();
  Step();
  SkinsScreen& skins = Screen<SkinsScreen>();
  SelectTab(skins, Rarity::Epic);
  skins.UnlockRandomSkin();
  skins.GetCoins();
  Step();
  EXPECT_FALSE(overlay.IsOpen());
  EXPECT_FALSE(skins.IsUnlocking);
  SelectTab(skins, Rarity::Usual);
  ASSERT_NE(skins.currentSkinTab.Get(), nullptr) << "the tab is taken";
  EXPECT_EQ(skins.currentSkinTab->Rarity(), Rarity::Usual);
  skins.Back();
  Step();
  EXPECT_FALSE(skins.IsOpen());
}

TEST_F(EconomyScreensTest, TheCellGridIsScaledToTheScreenShape) {
  Start();
  BonusCaseScreen& screen = OpenBonusCases();
  struct Case {
    int width, height;
    float scale;
  };
  // Tall screens (width / height at most one half) get the larger grid.
  for (const Case& c : {Case{1080, 1920, 0.8f}, Case{1080, 2160, 0.9f}, Case{1080, 2400, 0.9f},
                        Case{1081, 2160, 0.8f}, Case{1920, 1080, 0.8f}}) {
    engine::Screen::SetSize(c.width, c.height);
    // The scale is worked out while the cells are dealt, so each size needs a new deal.
    screen.LoadCells();
    const glm::vec3 scale = screen.cellsTransform->GetTransform().localScale;
    EXPECT_FLOAT_EQ(scale.x, c.scale) << c.width << " x " << c.height;
    EXPECT_FLOAT_EQ(scale.y, c.scale) << c.width << " x " << c.height;
    EXPECT_FLOAT_EQ(scale.z, 1.f);
  }
  // The size is set through a static call and is not bound to this scene, so it is put back.
  engine::Screen::SetSize(1080, 1920);
  EXPECT_EQ(screen.cells.size(), 9u);  // each deal replaces the cells
}

TEST_F(EconomyScreensTest, TheClaimShowsFadedUntilItsAdvertisementIsReady) {
  Start();
  // One rewarded advertisement is watched first, so that the delay set below has an earlier one to
  // count from.
  Advertisement::Show("Reward_Skin");
  WatchAd();
  Advertisement::rewardedDelay = 3600.f;  // the pacing holds the next rewarded advertisement back
  Game().SetState(GameState::LevelComplete);
  Screen<LevelCompleteScreen>().earnedSkin = Game().GetSkin("Brannock");
  Game().UnlockSkin = true;
  Game().SkinUnlockedScreen();
  SkinUnlockedScreen& screen = Screen<SkinUnlockedScreen>();
  EXPECT_TRUE(Shown(screen.claimRewardButton));
  EXPECT_FALSE(screen.claimRewardButton->IsInteractable());
  screen.claimRewardButton->Click();  // refused: no advertisement is asked for
  EXPECT_FALSE(Advertisement::Instance()->overlay->IsOpen());
  Advertisement::rewardedDelay = 0.f;
  // The button is not enabled at the moment the delay ends but at the screen's next availability
  // refresh, about a second later.
  StepSeconds(1.1f);
  EXPECT_TRUE(screen.claimRewardButton->IsInteractable());
}

TEST_F(EconomyScreensTest, AWonSkinOpensOnItsPageAndTheArrowsMoveOnePage) {
  // Eleven usual skins: nine on the first page, two on the second.
  for (const char* id :
       {"Scout", "Diver", "Falcon", "Frost", "Ghost", "Ninja", "Courier", "Tango"}) {
    AddSkin(id, Rarity::Usual, Availability::Default, 100, 0, 0);
  }
  Start();
  SkinsScreen& screen = Screen<SkinsScreen>();
  struct Case {
    const char* won;  // the 9th and the 10th usual skin of the content
    int page;
  };
  for (const Case& c : {Case{"Ninja", 0}, Case{"Courier", 1}}) {
    scene.gameData->UnlockSkin(c.won);
    Game().CurrentUnlockedSkin = Game().GetSkin(c.won);
    Game().OpenSkins();
    Step();
    EXPECT_EQ(screen.page, c.page) << c.won;
    EXPECT_EQ(screen.selectedSkin->id, c.won);
    EXPECT_EQ(Game().CurrentUnlockedSkin, nullptr);
    EXPECT_TRUE(screen.ItemOf(Game().GetSkin(c.won))->GetObject().ActiveSelf());
    screen.Back();
    Step();
  }
  // Pages only where a tab needs more than one: the rare tab's one page has no page button.
  Game().OpenSkins();
  Step();
  EXPECT_EQ(screen.paginationButtons.size(), 2u);
  SelectTab(screen, Rarity::Rare);
  EXPECT_TRUE(screen.paginationButtons.empty());
  Step();  // the usual tab's page buttons go at the end of the frame
  for (engine::SceneObject* focusable : engine::FocusNavigator::Focusable()) {
    EXPECT_EQ(focusable->name.find("Page"), std::string::npos) << "a page button of one page";
  }
  screen.Back();
  Step();
  // After several openings one tap on an arrow still moves exactly one page.
  for (int i = 0; i < 3; ++i) {
    Game().OpenSkins();
    Step();
    screen.Back();
    Step();
  }
  Game().OpenSkins();
  Step();
  ASSERT_EQ(screen.page, 0);
  EXPECT_FALSE(Shown(screen.previousPage));
  screen.nextPage->Click();
  EXPECT_EQ(screen.page, 1);
  EXPECT_FALSE(Shown(screen.nextPage));
  screen.previousPage->Click();
  EXPECT_EQ(screen.page, 0);
}

TEST_F(EconomyScreensTest, AFailedRandomSkinAdThenACoinAdUnlocksNothingAndPaysOnce) {
  Start();
  SkinsScreen& screen = OpenEpicTab();
  screen.unlockRandomButton->Click();
  ASSERT_TRUE(StepUntil([] { return Advertisement::Instance()->overlay->IsOpen(); }, 30));
  Advertisement::Instance()->overlay->Close();  // closed before the countdown: no reward
  StepSeconds(0.7f);
  EXPECT_FALSE(screen.IsUnlocking);
  SelectTab(screen, Rarity::Usual);
  screen.OnItemClick(screen.ItemOf(Game().GetSkin("Brannock")));
  StepSeconds(1.1f);
  screen.rewardOptionButton->Click();
  WatchAd();
  StepSeconds(1.5f);  // long enough for a random pick, had one been started
  EXPECT_EQ(Game().Money(), 200);
  EXPECT_FALSE(screen.IsUnlocking);
  for (const char* id : {"Golden", "Phantom", "Viper"}) {
    EXPECT_EQ(scene.gameData->GetSkin(id)->watchedAds, 0) << id;
  }
  // The epic tab keeps its button while an epic skin is locked, whatever is selected.
  scene.gameData->UnlockSkin("Golden");
  SelectTab(screen, Rarity::Epic);
  screen.Select(Game().GetSkin("Golden"));
  EXPECT_TRUE(Shown(screen.unlockRandomButton));
}

}  // namespace
}  // namespace lightfoot
