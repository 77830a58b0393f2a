#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Subscription.h"

#include "content/SwipeDirection.h"
#include "core/PlayMode.h"
#include "objects/Trigger.h"

namespace engine {
class Button;
class HeadlessBackend;
}  // namespace engine

namespace lightfoot {

class BonusCaseScreen;
class GameManager;
class UIManager;
class LevelCompleteScreen;
class ObstacleController;
struct Obstacle;
class SkinUnlockedScreen;
class SkinsScreen;
class Startup;

// A bot that plays the game like a player: it answers the menus through the screens' own
// operations and, during play, presses and releases the pointer through the headless backend
// with a correct move of each obstacle, released inside the good timing window (or a wrong move,
// to check that hazards kill). Between levels it pays through the screens like a player: it
// claims the multiplied reward (watching the test ad) on a seeded share of levels, claims earned
// skins, opens bonus cases, and visits the skins screen to buy the cheapest skin it can afford.
// With a reaction time it plays like a person instead (AutoPlayerReaction.cpp): each swipe comes
// that long after its obstacle came into swipe range, whatever the obstacle does meanwhile.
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
    double seconds = 0.0;  // real time from the play button to the end
    int obstaclesPassed = 0;
    int correctSwipes = 0;  // swipes the game judged correct
    int praisedSwipes = 0;  // of those, the ones in the good timing window
  };

  engine::HeadlessBackend* backend = nullptr;
  engine::Handle<Startup> startup;
  Mode mode = Mode::Correct;
  int levels = 1;  // levels to play before quitting
  // Share of levels on which the claim button is pressed, drawn from the shared generator.
  float claimShare = 0.5f;
  // False: the bot never watches an advertisement it may refuse (claims, skins, keys, trials).
  bool watchesOptionalAds = true;
  // A person's pace: when set, every swipe comes this many milliseconds of real time after its
  // obstacle came into swipe range (or after the hint showed), and a share `errorRate` of the
  // obstacles, drawn from the shared generator, get a wrong move.
  std::optional<int> reactionMs;
  float errorRate = 0.f;
  // Called with each result as it is known (the app prints it).
  std::function<void(const Result&)> onResult;

  // A mode instead of the campaign's levels (AutoPlayerModes.cpp): `levels` endless runs (the
  // first of seed `runSeed`, each next one of the seed after) or attempts at the day's challenge,
  // each ended by one closing line. A challenge opened on the command line is played as well.
  // With `startsModes` false the bot waits on the menus for someone else (a test) to start each
  // run, and plays and ends it as its own.
  PlayMode playMode = PlayMode::Campaign;
  std::uint32_t runSeed = 1;
  bool startsModes = true;
  std::function<void(const std::string&)> onModeLine;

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
  // One line: whether the story was finished, the whole session's time and the time spent in
  // levels, attempts and failures by cause, and how many correct swipes were praised.
  std::string DescribeSession() const;
  bool IsDone() const;

  // One line per level: location, level, result, reward, frames, obstacles passed, swipes.
  static std::string Describe(const Result& result);
  static const char* DeathName(Trigger::Type type);
  // One swipe in `direction` as a finger makes it: press, move halfway and release in the three
  // frames after `frame` (the level solver swipes the same way).
  static void QueueSwipe(engine::HeadlessBackend& backend, std::uint64_t frame,
                         SwipeDirection direction);

  void OnCreate() override;
  void OnFrame() override;

 private:
  void AnswerMenus(GameManager& game);
  // The modes' screens (AutoPlayerModes.cpp); true when it did or waits for something there.
  bool AnswerModes(GameManager& game, UIManager& ui);
  void BeginAttempt();
  void PlayFrame(GameManager& game);
  // The play at a reaction time (AutoPlayerReaction.cpp).
  void PlayAtReaction(GameManager& game);
  // The move for the obstacle ahead: the one that takes its letter or key, else its first; a
  // wrong one when `wrong`. None when the obstacle declares no move.
  SwipeDirection MoveFor(const Obstacle& obstacle, bool wrong) const;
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
  double levelStartTime_ = 0.0;
  std::uint64_t busyUntilFrame_ = 0;  // a swipe or a menu answer is still under way
  engine::Handle<ObstacleController> swipedObstacle_;  // the obstacle the last swipe was for
  bool tutorialAnswered_ = false;
  bool levelRunning_ = false;
  bool storyComplete_ = false;  // the last level of the last location was won

  // The reaction play: the obstacle (or the hint) the bot reacts to, since when (real time), and
  // the move chosen for it when it came into range.
  engine::Handle<ObstacleController> reactingTo_;
  bool reactingToHint_ = false;
  double reactionStart_ = 0.0;
  SwipeDirection reactionMove_ = SwipeDirection::None;
  int swipesAccepted_ = 0;        // OnSwipe raised since the game started
  int swipesAcceptedBefore_ = 0;  // ... when the bot swiped last
  engine::Subscription swipeSubscription_;
  engine::Subscription judgedSubscription_;
  int levelCorrect_ = 0;
  int levelPraised_ = 0;

  Economy economy_;
  bool economyStarted_ = false;
  int lastMoney_ = 0;
  engine::Subscription keySubscription_;
  std::vector<std::string> startSkins_;  // unlocked when the bot started
  int claimLevel_ = -1;                  // the level the claim draw was made for
  bool claimThisLevel_ = false;
  bool skinsVisited_ = false;  // the skins screen was visited since the last level

  int modeRuns_ = 0;                // closing lines printed
  int modeResultsSeen_ = 0;         // GameModes results seen
  std::uint64_t waitingSince_ = 0;  // the frame a continue began waiting for its ad
};

}  // namespace lightfoot
