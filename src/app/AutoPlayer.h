#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Subscription.h"

#include "content/SwipeDirection.h"
#include "objects/Trigger.h"

namespace engine {
class Button;
class HeadlessBackend;
}  // namespace engine

namespace lightfoot {

class BonusCaseScreen;
class GameManager;
class LevelCompleteScreen;
class ObstacleController;
class SkinUnlockedScreen;
class SkinsScreen;
class Startup;

// A bot that plays the game like a player: it answers the menus through the screens' own
// operations and, during play, presses and releases the pointer through the headless backend
// with a correct move of each obstacle, released inside the good timing window (or a wrong move,
// to check that hazards kill). Between levels it pays through the screens like a player: it
// claims the multiplied reward (watching the test ad) on a seeded share of levels, claims earned
// skins, opens bonus cases, and visits the skins screen to buy the cheapest skin it can afford.
// One result per level played; the game quits after the last.
class AutoPlayer final : public engine::ComponentOf<AutoPlayer> {
 public:
  enum class Mode { Correct, Wrong };

  struct Result {
    std::string location;
    int level = 0;  // one-based, as players count
    bool giftLevel = false;
    bool complete = false;
    Trigger::Type deathType = Trigger::Type::None;
    std::string failedMessage;  // "Clue not collected!" and the like
    int reward = 0;
    std::uint64_t frames = 0;
    int obstaclesPassed = 0;
  };

  engine::HeadlessBackend* backend = nullptr;
  engine::Handle<Startup> startup;
  Mode mode = Mode::Correct;
  int levels = 1;  // levels to play before quitting
  // Share of levels on which the claim button is pressed, drawn from the shared generator.
  float claimShare = 0.5f;
  // Called with each result as it is known (the app prints it).
  std::function<void(const Result&)> onResult;

  // One thing the bot does to the game other than through the pointer (a button pressed, a menu
  // answered, a draw from the shared generator), by name, so that a replay can do it again in
  // the same frame: AutoPlayerCommands.cpp names them.
  struct Command {
    std::string name;
    std::string argument;
  };
  // Called with each command just before the bot performs it (the replay recorder).
  std::function<void(const Command&)> onCommand;
  // Does what a command says, as the bot did; false, with a warning, when the game has nothing
  // it could be done to (a replay that no longer matches its game).
  static bool Perform(const Command& command);
  // The command that presses `button`: its place among the scene's buttons and its name.
  static Command ClickOf(const engine::Button& button);

  // What the bot's play did to the economy since the game started.
  struct Economy {
    int moneyEarned = 0;
    int moneySpent = 0;
    int keysCollected = 0;
    int casesOpened = 0;
    int claims = 0;
    int skinsBought = 0;
  };

  const std::vector<Result>& Results() const { return results_; }
  const Economy& GetEconomy() const { return economy_; }
  // One line: money, keys, cases opened, ads shown by kind and skins unlocked.
  std::string DescribeEconomy() const;
  bool IsDone() const { return static_cast<int>(results_.size()) >= levels; }

  // One line per level: location, level, result, reward, frames, obstacles passed.
  static std::string Describe(const Result& result);
  // One swipe in `direction` as a finger makes it: press, move halfway and release in the three
  // frames after `frame` (the level solver swipes the same way).
  static void QueueSwipe(engine::HeadlessBackend& backend, std::uint64_t frame,
                         SwipeDirection direction);

  void OnCreate() override;
  void OnFrame() override;

 private:
  void AnswerMenus(GameManager& game);
  void PlayFrame(GameManager& game);
  void Swipe(SwipeDirection direction);
  void Finish(GameManager& game, bool complete);
  void Do(const Command& command);
  // Presses the button when it is live and interactable; returns whether it did.
  bool Press(const engine::Handle<engine::Button>& button);
  // The paying screens (AutoPlayerEconomy.cpp); each returns true when it pressed something.
  void TrackEconomy(GameManager& game);
  bool AnswerAdvertisement();
  bool AnswerLevelComplete(LevelCompleteScreen& screen);
  bool AnswerSkinUnlocked(SkinUnlockedScreen& screen);
  bool AnswerBonusCases(GameManager& game, BonusCaseScreen& screen);
  bool AnswerSkins(GameManager& game, SkinsScreen& screen);

  std::vector<Result> results_;
  std::uint64_t levelStartFrame_ = 0;
  std::uint64_t busyUntilFrame_ = 0;  // a swipe or a menu answer is still under way
  engine::Handle<ObstacleController> swipedObstacle_;  // the obstacle the last swipe was for
  bool tutorialAnswered_ = false;
  bool levelRunning_ = false;

  Economy economy_;
  bool economyStarted_ = false;
  int lastMoney_ = 0;
  engine::Subscription keySubscription_;
  std::vector<std::string> startSkins_;  // unlocked when the bot started
  int claimLevel_ = -1;                  // the level the claim draw was made for
  bool claimThisLevel_ = false;
  bool skinsVisited_ = false;  // the skins screen was visited since the last level
};

}  // namespace lightfoot
