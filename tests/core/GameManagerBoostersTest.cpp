/*
 * Checks how GameManager applies boosters and trigger touches, by invoking its static events
 * directly instead of moving objects into each other. The fixture builds a small content, brings a
 * manager into Play and keeps config, which both feeds the effect curves and shows the current
 * speed factor in scaledGameSpeed. The tests then step time and read that factor, the shield, the
 * poison, the level time and the extra money.
 */
#include <gtest/gtest.h>

#include "engine/Time.h"

#include "content/Configuration.h"
#include "core/GameManager.h"
#include "objects/Booster.h"
#include "objects/ContactEffects.h"
#include "objects/Trigger.h"
#include "save/GameData.h"
#include "support/EngineFixture.h"
#include "support/SmallContent.h"

namespace lightfoot {
namespace {

class GameManagerBoostersTest : public testsupport::EngineFixture {
 protected:
  GameManagerBoostersTest() {
    testsupport::AddLocation(config, "office", 2);
    testsupport::AddSkin(config, "agent");
    // One second of each effect, at a value that tells them apart.
    config.speedUpOnBooster = engine::Curve::Constant(2.f, 1.f);
    config.slowdownOnBooster = engine::Curve::Constant(0.5f, 1.f);
    config.slowdownOnPoison = engine::Curve::Constant(0.25f, 1.f);
    config.shieldDuration = 2.f;

    engine::SceneObject* object = Scene().CreateObject("GameManager");
    gameData = object->AddComponent<GameData>();
    gameData->Initialize(config);
    game = object->AddComponent<GameManager>();
    game->SetConfig(&config);
    game->Initialize(gameData);
    SubscribeContactEffects(*game);
    game->SetState(GameState::Start);
    game->SetState(GameState::Play);
  }

  void Take(Booster::Type type) {
    engine::SceneObject* object = Scene().CreateObject("Booster");
    Booster* booster = object->AddComponent<Booster>();
    booster->type = type;
    GameManager::OnBooster.Invoke(*booster);
  }
  void Touch(Trigger::Type type) {
    Trigger* trigger = Scene().CreateObject("Trigger")->AddComponent<Trigger>();
    trigger->type = type;
    GameManager::OnHitTrigger.Invoke(*trigger);
  }

  Configuration config;
  GameData* gameData = nullptr;
  GameManager* game = nullptr;
};

TEST_F(GameManagerBoostersTest, ExtraTimeAndExtraMoneyAddTheirAmounts) {
  // Starting from 0.1 and not 0 shows that the 5 seconds are added to the time left. The two money
  // boosters below give 50 each.
  game->SetLevelTime(0.1f);
  Take(Booster::Type::ExtraTime);
  EXPECT_FLOAT_EQ(game->LevelTime(), 5.1f);
  Take(Booster::Type::ExtraMoney);
  Take(Booster::Type::ExtraMoney);
  EXPECT_EQ(game->ExtraMoney, 100);
}

TEST_F(GameManagerBoostersTest, SpeedCurveStartsAtOnceAndEndsAtOneOnRealTime) {
  Take(Booster::Type::SlowDown);
  // No step has run yet, so the first curve value must be applied inside the event itself.
  EXPECT_FLOAT_EQ(config.scaledGameSpeed, 0.5f);
  engine::Time::SetTimeScale(0.f);  // a stopped game does not stop the effect
  StepSeconds(0.5f);
  EXPECT_FLOAT_EQ(config.scaledGameSpeed, 0.5f);
  // 0.5 s and 0.6 s make 1.1 s, just past the one-second curve.
  StepSeconds(0.6f);
  EXPECT_FLOAT_EQ(config.scaledGameSpeed, 1.f);
}

TEST_F(GameManagerBoostersTest, ANewCurveReplacesTheRunningOneAndItsCompletion) {
  Take(Booster::Type::Poison);
  EXPECT_TRUE(game->IsPoisoned());
  Step();
  Take(Booster::Type::SpeedUp);
  Step();
  EXPECT_FLOAT_EQ(config.scaledGameSpeed, 2.f);
  // Long enough for both one-second curves to have ended.
  StepSeconds(1.5f);
  EXPECT_FLOAT_EQ(config.scaledGameSpeed, 1.f);
  EXPECT_TRUE(game->IsPoisoned());  // the poison's end never ran
  game->SetState(GameState::LevelComplete);
  EXPECT_FALSE(game->IsPoisoned());
}

TEST_F(GameManagerBoostersTest, PoisonTakesTheShieldAndEndsWithItsCurve) {
  Take(Booster::Type::Shield);
  EXPECT_TRUE(game->HasShield());
  Take(Booster::Type::Poison);
  EXPECT_FALSE(game->HasShield());
  EXPECT_TRUE(game->IsPoisoned());
  EXPECT_FLOAT_EQ(config.scaledGameSpeed, 0.25f);
  // 1.2 s passes the end of the one-second poison curve.
  StepSeconds(1.2f);
  EXPECT_FALSE(game->IsPoisoned());
}

TEST_F(GameManagerBoostersTest, ASecondShieldKeepsTheFirstTimer) {
  Take(Booster::Type::Shield);
  StepSeconds(1.5f);
  Take(Booster::Type::Shield);
  // A timer restarted by the second shield would run until 3.5 s, so 2.2 s tells the two
  // behaviours apart.
  StepSeconds(0.7f);  // 2.2 s after the first shield
  EXPECT_FALSE(game->HasShield());
}

TEST_F(GameManagerBoostersTest, HazardTouchEndsTheShieldSoonButGlassDoesNot) {
  Take(Booster::Type::Shield);
  Touch(Trigger::Type::Glass);
  StepSeconds(0.3f);
  EXPECT_TRUE(game->HasShield());
  Touch(Trigger::Type::Laser);
  Step();
  EXPECT_TRUE(game->HasShield());  // still covers the touch itself
  // Only about half a second has passed since the shield was taken, far less than its 2 s, so the
  // laser must have ended it.
  StepSeconds(0.2f);
  EXPECT_FALSE(game->HasShield());
}

TEST_F(GameManagerBoostersTest, AStateChangeStopsTheCurveAtItsLastValue) {
  Take(Booster::Type::SlowDown);
  Step();
  game->SetState(GameState::LevelComplete);
  // A curve still running would have ended by now and set the factor back to 1.
  StepSeconds(1.5f);
  EXPECT_FLOAT_EQ(config.scaledGameSpeed, 0.5f);
  game->SetState(GameState::Start);
  EXPECT_FLOAT_EQ(config.scaledGameSpeed, 1.f);
}

}  // namespace
}  // namespace lightfoot
