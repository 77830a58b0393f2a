#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"

#include "core/SwipeDirection.h"
#include "objects/Trigger.h"

namespace engine {
class HeadlessBackend;
}

namespace lightfoot {

class GameManager;
class ObstacleController;
class Startup;

// A bot that plays the game like a player: it answers the menus through the screens' own
// operations and, during play, presses and releases the pointer through the headless backend
// with a correct move of each obstacle, released inside the good timing window (or a wrong move,
// to check that hazards kill). One result per level played; the game quits after the last.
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
  // Called with each result as it is known (the app prints it).
  std::function<void(const Result&)> onResult;

  const std::vector<Result>& Results() const { return results_; }
  bool IsDone() const { return static_cast<int>(results_.size()) >= levels; }

  // One line per level: location, level, result, reward, frames, obstacles passed.
  static std::string Describe(const Result& result);

  void OnFrame() override;

 private:
  void AnswerMenus(GameManager& game);
  void PlayFrame(GameManager& game);
  void Swipe(SwipeDirection direction);
  void Finish(GameManager& game, bool complete);

  std::vector<Result> results_;
  std::uint64_t levelStartFrame_ = 0;
  std::uint64_t busyUntilFrame_ = 0;  // a swipe or a menu answer is still under way
  engine::Handle<ObstacleController> swipedObstacle_;  // the obstacle the last swipe was for
  bool tutorialAnswered_ = false;
  bool levelRunning_ = false;
};

}  // namespace lightfoot
