/*
 * Tests the skin side of GameManager: which trial skin is offered, how bonus cases are dealt and
 * paid out, and how a skin is unlocked. MakeManager wires a manager to GameData, a SkinsEconomy
 * and a screen tree over the content set up in the constructor. The tests then shape the saved
 * progress with Complete and the explore and unlock calls, run one action, and check the manager's
 * state and, through SavedFile, what reached the disk.
 */
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/StoredSettings.h"

#include "content/Configuration.h"
#include "core/GameManager.h"
#include "core/SkinsEconomy.h"
#include "save/GameData.h"
#include "services/Advertisement.h"
#include "services/ServicesHarness.h"
#include "support/ScreenTree.h"
#include "support/SmallContent.h"
#include "ui/AddMoneyView.h"
#include "ui/UIManager.h"

namespace lightfoot {
namespace {

using Rarity = Configuration::Skin::Rarity;
using Availability = Configuration::Skin::Availability;
using CaseType = Configuration::BonusCase::Type;

// Trial skins, unlocking and the bonus case game of the game manager, over a small content of
// skins and coin cases.
class GameManagerSkinsTest : public testsupport::ServicesFixture {
 protected:
  GameManagerSkinsTest() {
    // Called here and in the destructor through a static function, so that no advertisement state
    // passes from one test to the next.
    Advertisement::Shutdown();
    testsupport::AddLocation(config, "office", 12, 3);
    // The tests address skins by index, so this order matters: 1 is Redmask, 3 is Ninja, 4 is
    // Cyborg. Cyborg is the only one available from a case.
    testsupport::AddSkin(config, "Agent", Rarity::Usual, {Availability::Default}, 0);
    testsupport::AddSkin(config, "Redmask", Rarity::Usual, {Availability::Default}, 2000);
    testsupport::AddSkin(config, "Brannock", Rarity::Usual, {Availability::Default}, 2500);
    testsupport::AddSkin(config, "Ninja", Rarity::Usual, {Availability::Default}, 1500);
    testsupport::AddSkin(config, "Cyborg", Rarity::Rare, {Availability::Case}, 4000);
    testsupport::AddSkin(config, "Ghost", Rarity::Rare, {Availability::Gift}, 4000);
    config.randomTrialSkins = true;
    config.randomTrialSkinsEveryLevel = 5;
    testsupport::AddMoneyCases(config, {50, 150});
    EXPECT_TRUE(StartServices());
  }
  ~GameManagerSkinsTest() override { Advertisement::Shutdown(); }

  GameManager& MakeManager() {
    engine::SceneObject* object = Scene().CreateObject("GameManager");
    gameData = object->AddComponent<GameData>();
    gameData->Initialize(config);
    ui = testsupport::MakeScreenTree(Scene());
    manager = object->AddComponent<GameManager>();
    manager->SetConfig(&config);
    auto* economy = object->AddComponent<SkinsEconomy>();
    // The manager and the economy point at each other; both links are set before Initialize runs.
    economy->gameManager = manager;
    manager->skinsEconomy = economy;
    ui->Initialize(gameData, manager, nullptr);
    manager->ui = ui;
    // The money pop-up hides its own object: it gets one of its own.
    engine::SceneObject* moneyView = Scene().CreateObject("AddMoneyView");
    moneyView->AddComponent<AddMoneyView>();
    ui->addMoneyVew = moneyView;
    manager->Initialize(gameData);
    return *manager;
  }

  // Makes exactly this many levels complete: every flag is cleared first, then the first ones of
  // "office" are set. The index is not checked, so the number must not exceed the 12 levels of
  // that location.
  void Complete(int levels) {
    auto& saved = gameData->Progress().locations;
    for (auto& location : saved) {
      for (auto& level : location.levels) level.completed = false;
    }
    for (auto& location : saved) {
      if (location.id != "office") continue;
      for (int i = 0; i < levels; ++i) location.levels[static_cast<size_t>(i)].completed = true;
    }
  }

  // Flushes first, then reads the progress file itself, so a test can tell saved data from data
  // that is only in memory.
  GameData::Data SavedFile() {
    gameData->Flush();
    std::ifstream in(dataDir_.Path() / GameData::FileName);
    return GameData::Data::FromJson(std::string(std::istreambuf_iterator<char>(in), {}));
  }

  Configuration config;
  GameData* gameData = nullptr;
  UIManager* ui = nullptr;
  GameManager* manager = nullptr;
};

TEST_F(GameManagerSkinsTest, TheTrialSkinFollowsTheCompletedLevelCount) {
  GameManager& game = MakeManager();
  struct Case {
    int completed;
    const char* trial;  // none: no offer
    int countAfter;     // trialSkinLevelsCount after the check, from 3 before it
  };
  // 2 and 3 completed levels give fixed skins and set the count to 0. From 4 on the offer depends
  // on the count: it goes from 3 to 4, still below the 5 in randomTrialSkinsEveryLevel, so nothing
  // is offered.
  for (const Case& c : {Case{2, "Redmask", 0}, Case{3, "Brannock", 0}, Case{4, nullptr, 4},
                        Case{5, nullptr, 4}, Case{6, nullptr, 4}}) {
    SCOPED_TRACE(c.completed);
    Complete(c.completed);
    gameData->Progress().trialSkinLevelsCount = 3;
    // The previous round's offer is cleared so that the checks see only what this pick does.
    game.SetTrialSkin(nullptr);
    game.IsPlayTrial = false;
    game.PickTrialSkin();
    EXPECT_EQ(gameData->Progress().trialSkinLevelsCount, c.countAfter);
    if (c.trial) {
      ASSERT_NE(game.TrialSkin(), nullptr);
      EXPECT_EQ(game.TrialSkin()->id, c.trial);
      EXPECT_TRUE(game.IsPlayTrial);
    } else {
      EXPECT_EQ(game.TrialSkin(), nullptr);
      EXPECT_FALSE(game.IsPlayTrial);
      EXPECT_EQ(SavedFile().trialSkinLevelsCount, c.countAfter);  // the count is saved
    }
  }
}

TEST_F(GameManagerSkinsTest, ARandomTrialSkipsNinjaExploredUnlockedOrPlayedSkins) {
  GameManager& game = MakeManager();
  // 8 levels are past the fixed offers at 2 and 3, so the random pick is reached.
  Complete(8);
  gameData->UnlockSkin("Redmask");
  gameData->ExploreSkin("Brannock");
  config.skins[4].SetIsTrialPlayed(true);  // Cyborg
  // Below the count nothing is offered; at the count only Ghost is left.
  gameData->Progress().trialSkinLevelsCount = 4;
  game.PickTrialSkin();
  EXPECT_EQ(game.TrialSkin(), nullptr);
  EXPECT_EQ(gameData->Progress().trialSkinLevelsCount, 5);
  // The pick is random, so one round could find Ghost by luck. Each successful pick sets the count
  // to 0, which is why it is put back to 5 every time.
  for (int round = 0; round < 5; ++round) {
    gameData->Progress().trialSkinLevelsCount = 5;
    game.SetTrialSkin(nullptr);
    game.PickTrialSkin();
    ASSERT_NE(game.TrialSkin(), nullptr);
    EXPECT_EQ(game.TrialSkin()->id, "Ghost");
    EXPECT_EQ(gameData->Progress().trialSkinLevelsCount, 0);
  }
}

TEST_F(GameManagerSkinsTest, TheDealHasExactlyCapacityCasesWithAtMostOneSkin) {
  GameManager& game = MakeManager();
  struct Case {
    const char* name;
    bool moneyCases;
    bool rareLeft;
  };
  // Kept aside because the second case empties the list and the third needs it again.
  const std::vector<Configuration::BonusCase> coinCases = config.bonusCases;
  for (const Case& c : {Case{"coins and a rare skin", true, true},
                        Case{"no coin cases", false, true}, Case{"coins only", true, false}}) {
    SCOPED_TRACE(c.name);
    config.bonusCases = c.moneyCases ? coinCases : std::vector<Configuration::BonusCase>{};
    // Exploring is not undone between rounds, so the case without a rare skin has to come last.
    if (!c.rareLeft) gameData->ExploreSkin("Cyborg");
    const auto dealt = game.GetBonusCases(9);
    // The size is 9 even with no coin cases to draw from; the amounts are checked only when there
    // are some.
    ASSERT_EQ(dealt.size(), 9u);
    int skins = 0;
    for (const auto& bonus : dealt) {
      if (bonus.type == CaseType::Skin) {
        ++skins;
        EXPECT_EQ(bonus.skin.id, "Cyborg");  // the only rare case skin
        EXPECT_EQ(bonus.money, 0);
      } else if (c.moneyCases) {
        EXPECT_TRUE(bonus.money == 50 || bonus.money == 150) << bonus.money;
      }
    }
    EXPECT_EQ(skins, c.rareLeft ? 1 : 0);
  }
}

TEST_F(GameManagerSkinsTest, ACoinCasePaysAfterASecondAndBlocksTheNextForAnother) {
  GameManager& game = MakeManager();
  game.OpenBonusGame();
  game.OpenBonusCases();
  ASSERT_EQ(game.RemainingKeys(), 3);
  Configuration::BonusCase coins;
  coins.money = 50;
  game.GetBonusCase(coins);
  EXPECT_EQ(game.RemainingKeys(), 2);
  EXPECT_FALSE(game.IsBonusCaseInteractable);
  // 0.9 s is just before the payment and 1.1 s just after it. The cases open again about a second
  // after that, so they are still blocked at 1.1 s and free at 2.1 s.
  StepSeconds(0.9f);
  EXPECT_EQ(game.Money(), 0);
  StepSeconds(0.2f);
  EXPECT_EQ(game.Money(), 50);
  EXPECT_FALSE(game.IsBonusCaseInteractable);
  StepSeconds(1.f);
  EXPECT_TRUE(game.IsBonusCaseInteractable);
}

TEST_F(GameManagerSkinsTest, ASkinCaseUnlocksTheSkinAtOnceAndSavesIt) {
  GameManager& game = MakeManager();
  game.OpenBonusGame();
  game.OpenBonusCases();
  Configuration::BonusCase prize;
  prize.type = CaseType::Skin;
  prize.skin = config.skins[4];
  game.GetBonusCase(prize);
  // Unlike a coin case, a skin case does not block the next one, and no time is stepped here.
  EXPECT_TRUE(game.IsBonusCaseInteractable);
  // GetBonusCase writes into the case it is given: 4000 is Cyborg's cost.
  EXPECT_EQ(prize.money, 4000);  // the case shows the skin's worth
  ASSERT_NE(game.CurrentUnlockedSkin, nullptr);
  EXPECT_EQ(game.CurrentUnlockedSkin->id, "Cyborg");
  bool saved = false;
  for (const auto& skin : SavedFile().skins) saved |= skin.id == "Cyborg" && skin.unlocked;
  EXPECT_TRUE(saved);
}

TEST_F(GameManagerSkinsTest, UnlockAndSelectSkinUnlocksSavesAndDropsAPlayedTrial) {
  GameManager& game = MakeManager();
  Complete(5);
  game.SetTrialSkin(&config.skins[1]);
  game.IsPlayTrial = true;
  // Redmask is worn for the trial but not unlocked, so the saved selection stays Agent.
  game.SetSkin(&config.skins[1]);
  // Unlocks a different skin from the one on trial, which shows that the trial ends whichever skin
  // is gained.
  game.UnlockAndSelectSkin(config.skins[3]);
  EXPECT_TRUE(game.IsSkinUnlocked("Ninja"));
  ASSERT_NE(game.CurrentUnlockedSkin, nullptr);
  EXPECT_EQ(game.CurrentUnlockedSkin->id, "Ninja");
  EXPECT_FALSE(game.IsPlayTrial);
  EXPECT_EQ(game.Skin()->id, "Agent");  // the saved selection is worn again
  bool saved = false;
  for (const auto& skin : SavedFile().skins) saved |= skin.id == "Ninja" && skin.unlocked;
  EXPECT_TRUE(saved);
}

}  // namespace
}  // namespace lightfoot
