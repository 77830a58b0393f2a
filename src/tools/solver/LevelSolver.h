#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "content/SwipeDirection.h"

namespace lightfoot::solver {

// What the solver found for one obstacle of a level.
struct ObstacleReport {
  int index = 0;                         // position in the level, zero-based
  std::string id;                        // from the level's data ("S12")
  std::string kind;                      // "Laser", "Camera", ...
  std::vector<SwipeDirection> declared;  // the moves the content says pass it
  // Every direction tried and the release frames (counted from the frame the player may first
  // swipe at this obstacle) at which it clears the obstacle.
  struct Move {
    SwipeDirection direction = SwipeDirection::None;
    bool declared = false;
    int window = 0;       // frames that clear
    int firstFrame = -1;  // first clearing frame, -1 when none
    int lastFrame = -1;
  };
  std::vector<Move> moves;
  int framesTried = 0;    // release frames searched per declared move
  bool waits = false;     // the obstacles stop in front of the player until a swipe
  bool tutorial = false;  // a tutorial obstacle: only its prescribed move is accepted
  SwipeDirection chosen = SwipeDirection::None;
  int chosenFrame = -1;
  int window = 0;  // the chosen move's reaction window in frames
  bool passable = false;
  std::vector<std::string> faults;  // declared moves that do not clear it
};

struct LevelReport {
  std::string location;
  int level = 0;  // zero-based
  bool passable = false;
  float speed = 0.f;  // the scroll speed of the level (game speed × level speed)
  std::vector<ObstacleReport> obstacles;
  int tightestWindow = 0;    // the smallest chosen window, frames
  std::string failure;       // why the level cannot be passed; empty when it can
  std::uint64_t frames = 0;  // frames simulated for this level, in every process
};

// A stretch of an endless run, solved as the game plays it (its speed, its spacing, obstacles
// that do not wait for the swipe): `count` obstacles of the run of `seed` from obstacle `first`.
struct EndlessStretch {
  std::uint32_t seed = 1;
  int first = 0;
  int count = 20;
};

struct SolverOptions {
  std::string contentFolder;
  std::string location;     // only this location; empty: all
  std::vector<int> levels;  // only these levels (zero-based) of each location; empty: all
  int jobs = 2;             // levels solved at the same time
  std::uint32_t seed = 1;
  // Instead of the content's levels: stretches of endless runs, and the daily challenges of
  // these days (days since 1970-01-01), each reported as a level.
  std::vector<EndlessStretch> endless;
  std::vector<int> dailyDays;
};

struct SolverResult {
  std::vector<LevelReport> levels;  // in content order
  double wallSeconds = 0.0;
  std::uint64_t frames = 0;  // all frames simulated
  double SimulatedSecondsPerWallSecond() const;
};

// Plays every level of the content headless through the real game scene and searches, for each
// obstacle, the swipes (direction and release frame) that clear it. The search forks the level's
// process at the first frame a swipe is possible, so every candidate starts from exactly the same
// game state; the chosen swipe is then played in the level's own process and the search moves on
// to the next obstacle. Returns false with `error` when the content cannot be loaded.
bool SolveContent(const SolverOptions& options, SolverResult& result, std::string* error);

}  // namespace lightfoot::solver
