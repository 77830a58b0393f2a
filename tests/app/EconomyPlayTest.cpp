// The economy played through by the bot on the fixture content: coins from levels and claims,
// keys, the bonus case game, the skins screen and the test advertisements, all the way into the
// saved progress file.
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/ComponentRegistry.h"
#include "engine/StoredSettings.h"

#include "app/AutoPlayer.h"
#include "app/GameScene.h"
#include "content/ContentLoader.h"
#include "core/GameManager.h"
#include "objects/GameComponents.h"
#include "save/GameData.h"
#include "services/Advertisement.h"
#include "services/ServicesHarness.h"
#include "systems/Startup.h"
#include "util/Extensions.h"

namespace lightfoot {
namespace {

class EconomyPlayTest : public testsupport::ServicesFixture {
 protected:
  EconomyPlayTest() {
    Advertisement::Shutdown();
    Extensions::Seed(2);  // a seed whose bonus game holds the skin among the six cells opened
    RegisterGameComponents(registry);
    config = LoadContent(std::string(LF_TEST_FIXTURES "/content"), Engine().Templates(), registry);
  }
  ~EconomyPlayTest() override { Advertisement::Shutdown(); }

  GameData::Data Saved() {
    std::ifstream in(dataDir_.Path() / GameData::FileName);
    return GameData::Data::FromJson(std::string(std::istreambuf_iterator<char>(in), {}));
  }
  static const GameData::Skin* SkinOf(const GameData::Data& data, const std::string& id) {
    for (const auto& skin : data.skins) {
      if (skin.id == id) return &skin;
    }
    return nullptr;
  }

  engine::ComponentRegistry registry;
  Configuration config;
};

TEST_F(EconomyPlayTest, TheBotWinsACaseSkinAndBuysOneAndTheProgressFileHoldsIt) {
  // Past the tutorial, one key short of the bonus game and 50 coins short of the cheapest skin.
  std::ofstream(dataDir_.Path() / GameData::FileName)
      << R"({"version":1,"location":"test","level":0,"completeTutorial":true,"bonusKeys":2,)"
      << R"("money":100})";
  engine::CurrentSettings().SetInt("prefsVersion", 1);
  engine::CurrentSettings().SetInt("terms", 1);
  engine::CurrentSettings().SetInt("consent", 1);
  FirebaseManager::Configure(ServiceSettings{}, dataDir_.Path().string(), "test", false);
  GameScene scene = BuildGameScene(Engine(), config, "");
  AutoPlayer* bot = Scene().CreateObject("Bot")->AddComponent<AutoPlayer>();
  bot->backend = &backend_;
  bot->startup = scene.startup;
  bot->levels = 40;
  auto done = [&] {
    const GameData::Data& progress = scene.gameData->Progress();
    const GameData::Skin* won = SkinOf(progress, "Ninja");
    const GameData::Skin* bought = SkinOf(progress, "Redmask");
    return won && won->unlocked && bought && bought->unlocked &&
           scene.gameManager->State() == GameState::Start;
  };
  for (int frame = 0; frame < 60000 && !bot->IsDone(); frame += 60) {
    Step(60);
    if (scene.gameData->HasProgress() && done()) break;
  }
  ASSERT_TRUE(done()) << bot->DescribeEconomy();

  // Let the last prizes land, then the player leaves the game, which saves the progress.
  StepSeconds(3.f);
  scene.gameData->OnAppFocus(false);

  const AutoPlayer::Economy& economy = bot->GetEconomy();
  EXPECT_EQ(economy.casesOpened, 6);  // a set of three keys, and one more for an advertisement
  EXPECT_EQ(economy.skinsBought, 1);
  const GameData::Data saved = Saved();
  ASSERT_NE(SkinOf(saved, "Ninja"), nullptr);
  EXPECT_TRUE(SkinOf(saved, "Ninja")->unlocked);    // the bonus case prize
  EXPECT_TRUE(SkinOf(saved, "Redmask")->unlocked);  // bought for 150
  EXPECT_FALSE(SkinOf(saved, "Brannock")->unlocked);
  EXPECT_EQ(economy.moneySpent, 150);
  EXPECT_EQ(saved.money, 100 + economy.moneyEarned - economy.moneySpent);
  EXPECT_EQ(saved.money, 935) << bot->DescribeEconomy();  // with one money booster of 50
  EXPECT_EQ(saved.bonusKeys, 0);  // the full set was spent on the bonus game
}

}  // namespace
}  // namespace lightfoot
