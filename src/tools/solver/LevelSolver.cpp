#include "tools/solver/LevelSolver.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>

#include <fcntl.h>
#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/AsyncFileWriter.h"
#include "engine/ComponentRegistry.h"
#include "engine/ContentError.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/StoredSettings.h"
#include "engine/Subscription.h"
#include "engine/audio/AudioClipLibrary.h"
#include "engine/headless/HeadlessBackend.h"

#include "app/AutoPlayer.h"
#include "app/GameScene.h"
#include "content/ContentLoader.h"
#include "content/import/ObstacleId.h"
#include "core/DailyChallenge.h"
#include "core/GameManager.h"
#include "core/GameModes.h"
#include "core/Obstacle.h"
#include "core/Player.h"
#include "core/RunState.h"
#include "objects/GameComponents.h"
#include "objects/ObstacleController.h"
#include "save/GameData.h"
#include "services/Advertisement.h"
#include "services/FirebaseManager.h"
#include "services/ServiceSettings.h"
#include "systems/ObstacleSystem.h"
#include "systems/Startup.h"
#include "ui/LevelFailedScreen.h"
#include "ui/UIManager.h"
#include "util/Extensions.h"

namespace lightfoot::solver {

namespace {

using Json = nlohmann::json;

constexpr int SettleFrames = 4;     // after a menu answer
constexpr int AliveAfterPass = 10;  // frames a cleared obstacle must stay harmless
constexpr int SampleStep = 8;       // release frames between two samples of a window
constexpr int CandidateCap = 1800;  // frames a candidate may run before it counts as stuck
constexpr int WindowCap = 600;      // release frames searched per obstacle
constexpr int ReadyCap = 3000;      // frames to wait for the next obstacle
constexpr int LevelEndCap = 3000;   // frames from the last obstacle to the level's end

enum class Outcome : int { Cleared = 0, Died = 1, Stuck = 2 };

struct ChildAnswer {
  int outcome = static_cast<int>(Outcome::Stuck);
  int frames = 0;  // frames run by the child
  int end = 0;     // for the no-swipe run: frames until the window closes
  int waits = 0;   // for the no-swipe run: the obstacles stopped for the swipe
  // For the no-swipe run: the first and last frame in which the obstacle ahead was in the good
  // timing window, -1 when it never was.
  int goodFirst = -1;
  int goodLast = -1;
  // For a candidate: the game judged its swipe inside the good timing window, and the distance
  // of the obstacle ahead when it did.
  int judgedGood = 0;
  float judgedDistance = 0.f;
};

// The release frames that clear the obstacle ahead, by the value of the swipe direction.
using ClearingByDirection = std::array<std::vector<int>, 9>;

std::string KindOf(const std::string& id) {
  const std::string folder = ObstacleId::Parse(id).folder;
  if (folder == "Obstacles/Destructible") return "Destructible";
  if (folder == "Obstacles/Flamers") return "Flamer";
  if (folder == "Obstacles/CombinedLasers") return "CombinedLasers";
  if (folder == "Obstacles/MovableLasers") return "MovableLasers";
  if (folder == "Obstacles/Cameras") return "Camera";
  if (folder == "Obstacles/Lasers") return "Laser";
  return "Unknown";
}

bool IsOpen(const UIManager& ui, std::string_view name) {
  for (const auto& handle : ui.ActiveScreens()) {
    if (const UIScreen* screen = handle.Get(); screen && screen->ScreenName() == name) return true;
  }
  return false;
}

// Runs `work` in a forked copy of this process and returns what it wrote; a copy that crashes
// or writes nothing answers Stuck.
template <typename Work>
ChildAnswer InChild(Work&& work) {
  int fds[2];
  if (::pipe(fds) != 0) return {};
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    ::alarm(300);  // a copy that hangs ends instead of holding the search
    const ChildAnswer answer = work();
    [[maybe_unused]] const auto written = ::write(fds[1], &answer, sizeof(answer));
    ::_exit(0);
  }
  ::close(fds[1]);
  ChildAnswer answer;
  if (pid < 0 || ::read(fds[0], &answer, sizeof(answer)) != sizeof(answer)) answer = {};
  ::close(fds[0]);
  if (pid > 0) ::waitpid(pid, nullptr, 0);
  return answer;
}

// Runs `work` in a forked copy of this process and returns the `count` answers it wrote, in
// order; a copy that crashes or writes fewer leaves the rest Stuck.
template <typename Work>
std::vector<ChildAnswer> InChildMany(std::size_t count, Work&& work) {
  std::vector<ChildAnswer> answers(count);
  int fds[2];
  if (count == 0 || ::pipe(fds) != 0) return answers;
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    ::alarm(900);  // a copy that hangs ends instead of holding the search
    const std::vector<ChildAnswer> written = work();
    const char* data = reinterpret_cast<const char*>(written.data());
    std::size_t left = std::min(written.size(), count) * sizeof(ChildAnswer);
    while (left > 0) {
      const ssize_t n = ::write(fds[1], data, left);
      if (n <= 0) break;
      data += n;
      left -= static_cast<std::size_t>(n);
    }
    ::_exit(0);
  }
  ::close(fds[1]);
  char* data = reinterpret_cast<char*>(answers.data());
  std::size_t got = 0;
  const std::size_t want = count * sizeof(ChildAnswer);
  while (pid > 0 && got < want) {
    const ssize_t n = ::read(fds[0], data + got, want - got);
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  for (std::size_t i = got / sizeof(ChildAnswer); i < count; ++i) answers[i] = {};
  ::close(fds[0]);
  if (pid > 0) ::waitpid(pid, nullptr, 0);
  return answers;
}

// What a solver process plays: a level of the content, a stretch of an endless run or a day's
// challenge.
struct SolveJob {
  std::string location;
  int level = 0;
  std::optional<EndlessStretch> endless;
  std::optional<int> day;
  std::string file;
  pid_t pid = -1;
};

// One level played in this process: the engine, the content and the game scene.
class LevelRun {
 public:
  explicit LevelRun(const SolverOptions& options, const SolveJob& job)
      : options_(options),
        location_(job.location),
        level_(job.level),
        endless_(job.endless),
        day_(job.day) {}

  ~LevelRun() {
    if (engine_) engine_->Shutdown();
    std::error_code ignored;
    if (!dataDir_.empty()) std::filesystem::remove_all(dataDir_, ignored);
  }

  LevelReport Solve() {
    LevelReport report;
    report.location = location_;
    report.level = level_;
    std::string error;
    if (!Start(&error)) {
      report.failure = error;
      report.frames = frames_;
      return report;
    }
    report.speed = config_.GameSpeed() * game_->GetLevelSpeed();
    report.passable = true;
    // An endless run's level grows as it is played: the stretch's count bounds it.
    const std::size_t obstacleCount = endless_
                                          ? static_cast<std::size_t>(std::max(endless_->count, 0))
                                          : game_->GetCurrentLevel().obstacles.size();
    for (std::size_t obstacleIndex = 0; obstacleIndex < obstacleCount; ++obstacleIndex) {
      const Configuration::Level& level = game_->GetCurrentLevel();
      ObstacleReport obstacle;
      obstacle.index = static_cast<int>(obstacleIndex);
      obstacle.id = level.GetObstacleId(obstacleIndex).value_or("");
      obstacle.kind = KindOf(obstacle.id);
      if (!WaitReady(static_cast<int>(obstacleIndex))) {
        report.failure = fmt::format("obstacle {0} ({1}) never came within swipe range",
                                     obstacleIndex, obstacle.id);
        report.passable = false;
        report.obstacles.push_back(obstacle);
        break;
      }
      SearchObstacle(static_cast<int>(obstacleIndex), obstacle);
      report.obstacles.push_back(obstacle);
      if (!obstacle.passable) {
        report.passable = false;
        report.failure = fmt::format("obstacle {0} ({1}, {2}) cannot be passed: no swipe clears it",
                                     obstacleIndex, obstacle.id, obstacle.kind);
        break;
      }
      // Play the chosen swipe here, in the level's own process.
      Step(obstacle.chosenFrame);
      Swipe(obstacle.chosen);
    }
    // The scroll speed the stretch ended at (the endless run speeds up as it goes).
    if (scene_.runState) report.speed *= scene_.runState->speedFactor;
    if (report.passable && !endless_) FinishLevel(report);
    int tightest = 0;
    for (const auto& obstacle : report.obstacles) {
      if (obstacle.passable && (tightest == 0 || obstacle.window < tightest)) {
        tightest = obstacle.window;
      }
    }
    report.tightestWindow = tightest;
    report.frames += frames_;
    return report;
  }

 private:
  bool Start(std::string* error) {
    char pattern[] = "/tmp/lightfoot-solve-XXXXXX";
    if (!::mkdtemp(pattern)) {
      *error = "no temporary folder";
      return false;
    }
    dataDir_ = pattern;
    Extensions::Seed(options_.seed);
    const bool tutorial = !endless_ && !day_ && location_ == Configuration::Location::TutorialId;
    std::ofstream(std::filesystem::path(dataDir_) / GameData::FileName) << Json{
        {"version", 1},
        {"location", location_},
        {"level", level_},
        {"completeTutorial", !tutorial}}.dump();
    engine::EngineSettings settings;
    settings.dataPath = dataDir_;
    settings.contentPath = options_.contentFolder;
    engine_ = std::make_unique<engine::Engine>(settings);
    engine::CurrentSettings().SetInt("prefsVersion", 1);
    engine::CurrentSettings().SetInt("terms", 1);
    engine::CurrentSettings().SetInt("consent", 1);
    RegisterGameComponents(registry_);
    try {
      config_ = LoadContent(options_.contentFolder, engine_->Templates(), registry_);
    } catch (const engine::ContentError& failed) {
      *error = failed.Errors().empty() ? "the content is broken" : failed.Errors().front();
      return false;
    }
    // Every swipe is judged as swiped: the swipe helper would put right a wrong move now and then.
    config_.correctSwipeChance = -1;
    FirebaseManager::Configure(ServiceSettings{}, dataDir_, "solver", false);
    scene_ = BuildGameScene(*engine_, config_, "");
    // The search forks copies of this process, and a copy has none of its threads: a copy that
    // waits on the ad network's worker (or on a lock it held at the fork) hangs. No ad is shown
    // in a solve, so the network goes before it starts; the game runs on with no ad ever ready.
    if (auto* ads = engine_->GetScene().FindFirst<Advertisement>(true)) {
      engine_->GetScene().DestroyImmediate(&ads->GetObject());
    }
    for (int frame = 0; frame < ReadyCap; ++frame) {
      Step(1);
      game_ = GameManager::Instance();
      if (!game_ || !scene_.startup->IsStarted()) continue;
      if (game_->State() == GameState::Play) return true;
      if (AnswerMenus()) Step(SettleFrames);
    }
    *error = "the level never started";
    return false;
  }

  bool AnswerMenus() {
    UIManager* ui = scene_.ui.Get();
    if (!ui) return false;
    if (IsOpen(*ui, "TermsScreen")) {
      game_->AcceptTerms();
    } else if (IsOpen(*ui, "ConsentScreen")) {
      game_->AcceptConsent(true);
    } else if (game_->State() == GameState::Start &&
               (IsOpen(*ui, "StartScreen") || IsOpen(*ui, "InitialScreen") ||
                IsOpen(*ui, "SkinTrialScreen"))) {
      GameModes* modes = game_->modes.Get();
      if ((endless_ || day_) && modeStarted_) return false;  // on its way to play
      modeStarted_ = endless_ || day_;
      if (endless_ && modes) {
        modes->StartEndless(endless_->seed, std::nullopt, endless_->first);
      } else if (day_ && modes) {
        // The day's level: the modes' clock stands on that day.
        modes->utcNow = [day = *day_] { return std::int64_t{day} * 86400 + 43200; };
        modes->StartDaily();
      } else {
        game_->Play();
      }
    } else {
      return false;
    }
    return true;
  }

  void Step(int frames) {
    if (frames <= 0) return;
    engine_->Run(backend_, static_cast<std::uint64_t>(frames));
    frames_ += static_cast<std::uint64_t>(frames);
  }

  void Swipe(SwipeDirection direction) {
    // As the autoplay bot swipes.
    AutoPlayer::QueueSwipe(backend_, engine_->GetTime().frameCount, direction);
  }

  Player* ThePlayer() const {
    auto& players = scene_.startup->world->GetFilter<Player>();
    return players.IsEmpty() ? nullptr : &players.Get1(0);
  }

  ObstacleSystem* Obstacles() const {
    return scene_.startup->updateSystems->Find<ObstacleSystem>();
  }

  const Obstacle* Ahead() const {
    ObstacleSystem* system = Obstacles();
    if (!system || system->obstacles.empty()) return nullptr;
    const ObstacleController* first = system->obstacles.front().Get();
    if (!first) return nullptr;
    auto& all = scene_.startup->world->GetFilter<Obstacle>();
    for (int i = 0; i < all.Count(); ++i) {
      if (all.Get1(i).transform.Get() == &first->GetTransform()) return &all.Get1(i);
    }
    return nullptr;
  }

  bool Dead() const {
    return game_->State() == GameState::LevelFailed || Run().deathType != TriggerType::None;
  }
  int Passed() const {
    const Player* player = ThePlayer();
    return player ? player->passedObstacles : 0;
  }
  // What the run-systems share about the run in progress.
  const RunState& Run() const { return *scene_.runState; }
  bool Tutorial() const { return Run().isTutorial && Run().tutorialMove != SwipeDirection::None; }

  // Whether a swipe may now be taken for the obstacle of that index.
  bool Ready(int obstacleIndex) const {
    const Player* player = ThePlayer();
    if (!player || player->passedObstacles != obstacleIndex || !Ahead()) return false;
    if (Tutorial()) return true;
    return player->isInSwipeRange || (config_.allowJumpOutOfRange && Ahead()->selected);
  }

  bool WaitReady(int obstacleIndex) {
    for (int frame = 0; frame < ReadyCap; ++frame) {
      if (game_->State() != GameState::Play || Dead()) return false;
      if (Ready(obstacleIndex)) return true;
      Step(1);
    }
    return false;
  }

  // Plays on from here, releasing `direction` after `releaseFrame` frames, until the obstacle of
  // that index is cleared, the character dies, or time runs out.
  ChildAnswer RunCandidate(int obstacleIndex, SwipeDirection direction, int releaseFrame) {
    ChildAnswer answer;
    const std::uint64_t start = frames_;
    Step(releaseFrame);
    if (Dead()) {
      answer.outcome = static_cast<int>(Outcome::Died);
    } else {
      // The game judges the swipe with the distance flags of the frame before its release, as
      // it does when it praises a well-timed move.
      engine::Subscription judged;
      judged.Subscribe(GameManager::OnSwipe, [this, &answer](SwipeDirection) {
        const ObstacleSystem* system = Obstacles();
        if (!system) return;
        answer.judgedGood = system->isMinDistance && !system->isCriticalDistance ? 1 : 0;
        answer.judgedDistance = system->distanceToFirstObstacle;
      });
      Swipe(direction);
      answer.outcome = static_cast<int>(Outcome::Stuck);
      int clearedFor = -1;
      for (int frame = 0; frame < CandidateCap; ++frame) {
        Step(1);
        if (Dead()) {
          answer.outcome = static_cast<int>(Outcome::Died);
          break;
        }
        if (game_->State() == GameState::LevelComplete) {
          answer.outcome = static_cast<int>(Outcome::Cleared);
          break;
        }
        if (Passed() > obstacleIndex && ++clearedFor >= AliveAfterPass) {
          answer.outcome = static_cast<int>(Outcome::Cleared);
          break;
        }
      }
    }
    answer.frames = static_cast<int>(frames_ - start);
    return answer;
  }

  // Plays on without a swipe: how many frames the window stays open.
  ChildAnswer RunWithoutSwipe(int obstacleIndex) {
    ChildAnswer answer;
    const std::uint64_t start = frames_;
    answer.end = WindowCap;
    for (int frame = 0; frame < WindowCap; ++frame) {
      if (Tutorial() || Run().IsNearToPlayer) {
        answer.waits = 1;
        answer.end = frame + 1;
        break;
      }
      if (Dead() || Passed() > obstacleIndex || game_->State() != GameState::Play) {
        answer.end = std::max(frame, 1);
        break;
      }
      if (const ObstacleSystem* system = Obstacles();
          system && system->isMinDistance && !system->isCriticalDistance) {
        if (answer.goodFirst < 0) answer.goodFirst = frame;
        answer.goodLast = frame;
      }
      Step(1);
    }
    answer.frames = static_cast<int>(frames_ - start);
    return answer;
  }

  // A swipe released after n frames is judged with the flags of frame n + 2 of the no-swipe run;
  // one more frame on each side is played, since each copy reports how its swipe was judged.
  static constexpr int ReleaseLead = 3;

  // Plays `direction` released at each of `releaseFrames` (ascending, counted from now): one copy
  // walks forward through them and, at each, forks a copy that swipes there and plays on, so no
  // copy plays the frames before its release again. The answers come back in order; each counts
  // its own frames and the walk's since the release before.
  std::vector<ChildAnswer> PlayReleases(int obstacleIndex, SwipeDirection direction,
                                        const std::vector<int>& releaseFrames) {
    std::vector<ChildAnswer> answers = InChildMany(releaseFrames.size(), [&] {
      std::vector<ChildAnswer> walked;
      int at = 0;
      for (const int releaseFrame : releaseFrames) {
        const std::uint64_t before = frames_;
        Step(releaseFrame - at);
        at = releaseFrame;
        ChildAnswer answer;
        if (Dead()) {
          answer.outcome = static_cast<int>(Outcome::Died);
        } else {
          answer = InChild([&] { return RunCandidate(obstacleIndex, direction, 0); });
        }
        answer.frames += static_cast<int>(frames_ - before);
        walked.push_back(answer);
      }
      return walked;
    });
    for (const ChildAnswer& answer : answers) frames_ += static_cast<std::uint64_t>(answer.frames);
    return answers;
  }

  // Measures the window of the obstacle ahead (obstacle `obstacleIndex` of the level), finds
  // the release frames at which each move clears it, and chooses the swipe to play.
  void SearchObstacle(int obstacleIndex, ObstacleReport& report) {
    const Obstacle* ahead = Ahead();
    report.declared = ahead->moves;
    // A tutorial obstacle holds the game and accepts only its prescribed move once its panel is
    // up, so its other moves are no measure of the geometry.
    const auto& records = game_->GetCurrentLevel().obstacles;
    report.tutorial = Tutorial() || (static_cast<std::size_t>(obstacleIndex) < records.size() &&
                                     records[obstacleIndex].tutorial);
    // The move that also collects the obstacle's clue letter or key.
    const SwipeDirection important =
        ahead->importantMove != SwipeDirection::None ? ahead->importantMove : Run().importantMove;
    const SwipeDirection prescribed = Run().tutorialMove;

    // A copy that gives no answer (killed by its alarm on a busy machine) is asked once more.
    ChildAnswer open = InChild([&] { return RunWithoutSwipe(obstacleIndex); });
    if (open.end == 0) open = InChild([&] { return RunWithoutSwipe(obstacleIndex); });
    frames_ += static_cast<std::uint64_t>(open.frames);
    report.waits = open.waits != 0;
    const int windowEnd = std::max(open.end, 1);
    report.framesTried = windowEnd;

    // The move whose whole window is searched: the prescribed one, the one that collects the
    // letter or key, else the first the obstacle declares.
    SwipeDirection widest = report.declared.empty() ? SwipeDirection::None : report.declared[0];
    if (std::find(report.declared.begin(), report.declared.end(), important) !=
        report.declared.end()) {
      widest = important;
    }
    if (Tutorial()) widest = prescribed;
    ClearingByDirection clearing;
    // The declared moves first; the others only when none of those clears the obstacle, to find
    // out whether it can be passed at all.
    bool anyClears = false;
    for (int pass = 0; pass < 2; ++pass) {
      for (int directionValue = 1; directionValue <= 8; ++directionValue) {
        const auto direction = static_cast<SwipeDirection>(directionValue);
        const bool declared = std::find(report.declared.begin(), report.declared.end(),
                                        direction) != report.declared.end();
        if (Tutorial() && direction != prescribed) continue;
        if ((pass == 0) != (declared || report.tutorial) || (pass == 1 && anyClears)) continue;
        std::map<int, ChildAnswer> played;  // the release frames actually played
        std::vector<int>& frames = clearing[static_cast<std::size_t>(directionValue)];
        // The whole window of the move that will be played; the others' where the game praises
        // (all of it when the obstacle waits for the swipe and there is no such window).
        const bool wide = direction == widest || open.goodFirst < 0;
        frames = ClearingFrames(obstacleIndex, direction, declared || report.tutorial, wide,
                                windowEnd, open, played);
        anyClears = anyClears || !frames.empty();
        ReportMove(obstacleIndex, direction, declared, frames, played, report);
      }
    }
    ChooseSwipe(important, clearing, report);
  }

  // The release frames (counted from now) at which `direction` clears the obstacle ahead, as
  // copies released there find. Every frame the game judges inside the good timing window of the
  // no-swipe run `open` is played; with `wide` also every SampleStep-th frame of the whole window
  // [0, windowEnd) and its last, and where two neighbouring frames played disagree the edge
  // between them is found by bisection (frames between two that agree are taken to agree with
  // them). Without `wide` the window is the good timing window only. A move the content does not
  // declare (`declared` false) is tried once, mid-window. `played` gets every copy's answer by
  // its release frame.
  std::vector<int> ClearingFrames(int obstacleIndex, SwipeDirection direction, bool declared,
                                  bool wide, int windowEnd, const ChildAnswer& open,
                                  std::map<int, ChildAnswer>& played) {
    std::map<int, bool> tried;  // release frame -> clears
    auto clears = [&](int releaseFrame) {
      if (auto at = tried.find(releaseFrame); at != tried.end()) return at->second;
      const ChildAnswer answer =
          InChild([&] { return RunCandidate(obstacleIndex, direction, releaseFrame); });
      frames_ += static_cast<std::uint64_t>(answer.frames);
      played.emplace(releaseFrame, answer);
      return tried[releaseFrame] = answer.outcome == static_cast<int>(Outcome::Cleared);
    };
    if (!declared) {
      clears(windowEnd / 2);
    } else {
      const std::vector<int> releases = ReleasesToPlay(wide, windowEnd, open);
      const std::vector<ChildAnswer> answers = PlayReleases(obstacleIndex, direction, releases);
      for (std::size_t i = 0; i < releases.size(); ++i) {
        played.emplace(releases[i], answers[i]);
        tried[releases[i]] = answers[i].outcome == static_cast<int>(Outcome::Cleared);
      }
      if (wide) FindEdges(releases, tried, clears);
    }
    std::vector<int> clearing;
    for (const auto& [releaseFrame, clearsThere] : tried) {
      if (clearsThere) clearing.push_back(releaseFrame);
    }
    return clearing;
  }

  // The release frames ClearingFrames plays first, ascending.
  static std::vector<int> ReleasesToPlay(bool wide, int windowEnd, const ChildAnswer& open) {
    std::vector<int> releases;
    if (open.goodFirst >= 0) {
      for (int releaseFrame = std::max(open.goodFirst - ReleaseLead, 0);
           releaseFrame < std::min(open.goodLast, windowEnd); ++releaseFrame) {
        releases.push_back(releaseFrame);
      }
    }
    if (wide) {
      for (int releaseFrame = 0; releaseFrame < windowEnd; releaseFrame += SampleStep) {
        releases.push_back(releaseFrame);
      }
      releases.push_back(windowEnd - 1);
    }
    std::sort(releases.begin(), releases.end());
    releases.erase(std::unique(releases.begin(), releases.end()), releases.end());
    return releases;
  }

  // Between each two neighbouring frames of `played` (ascending) that disagree, the edge by
  // bisection with `clears`; the frames between are then taken to agree with the nearer side.
  template <typename Clears>
  static void FindEdges(const std::vector<int>& played, std::map<int, bool>& tried,
                        Clears& clears) {
    for (std::size_t i = 0; i + 1 < played.size(); ++i) {
      int low = played[i];
      int high = played[i + 1];
      const bool lowClears = tried[low];
      if (lowClears == tried[high]) {
        low = high;  // no edge: every frame between agrees with both
      } else {
        while (high - low > 1) {
          const int middle = (low + high) / 2;
          (clears(middle) == lowClears ? low : high) = middle;
        }
      }
      for (int between = played[i] + 1; between < played[i + 1]; ++between) {
        if (!tried.count(between)) tried[between] = between <= low ? lowClears : !lowClears;
      }
    }
  }

  // Adds the move's window to the report, and a fault when a declared move does not clear the
  // obstacle: at no release frame played, or at one the game judges inside the good timing
  // window (every such frame is played: an obstacle that does not wait can catch a late swipe).
  static void ReportMove(int obstacleIndex, SwipeDirection direction, bool declared,
                         const std::vector<int>& clearing, const std::map<int, ChildAnswer>& played,
                         ObstacleReport& report) {
    ObstacleReport::Move move;
    move.direction = direction;
    move.declared = declared;
    move.window = static_cast<int>(clearing.size());
    if (!clearing.empty()) {
      move.firstFrame = clearing.front();
      move.lastFrame = clearing.back();
    }
    report.moves.push_back(move);
    if (!declared || report.tutorial) return;
    if (clearing.empty()) {
      report.faults.push_back(
          fmt::format("obstacle {0} ({1}): the declared move {2} does not clear it", obstacleIndex,
                      report.id, SwipeDirectionName(direction)));
      return;
    }
    for (const auto& [releaseFrame, answer] : played) {
      if (answer.judgedGood && answer.outcome != static_cast<int>(Outcome::Cleared)) {
        report.faults.push_back(fmt::format(
            "obstacle {0} ({1}): the declared move {2} does not clear it when swiped "
            "inside the good timing window ({3:.2f} units before it)",
            obstacleIndex, report.id, SwipeDirectionName(direction), answer.judgedDistance));
        return;
      }
    }
  }

  // The clue's move first (it also collects the letter), then the widest declared window,
  // released at the middle of its clearing frames. No move clears: the report stays impassable.
  static void ChooseSwipe(SwipeDirection important, const ClearingByDirection& clearing,
                          ObstacleReport& report) {
    const ObstacleReport::Move* best = nullptr;
    for (const auto& move : report.moves) {
      if (move.window == 0) continue;
      const bool better = !best || (move.direction == important && best->direction != important) ||
                          ((best->direction != important) &&
                           ((move.declared && !best->declared) ||
                            (move.declared == best->declared && move.window > best->window)));
      if (better) best = &move;
    }
    if (!best) return;
    const std::vector<int>& frames = clearing[static_cast<std::size_t>(best->direction)];
    report.passable = true;
    report.chosen = best->direction;
    report.chosenFrame = frames[frames.size() / 2];
    report.window = best->window;
  }

  void FinishLevel(LevelReport& report) {
    for (int frame = 0; frame < LevelEndCap; ++frame) {
      if (game_->State() == GameState::LevelComplete) return;
      if (Dead() || game_->State() == GameState::LevelFailed) break;
      Step(1);
    }
    report.passable = false;
    std::string message;
    if (UIManager* ui = scene_.ui.Get()) {
      if (auto* screen = ui->GetScreen<LevelFailedScreen>()) message = screen->failedMessage;
    }
    if (game_->State() == GameState::LevelComplete) {
      report.passable = true;
    } else if (Dead()) {
      report.failure = fmt::format("the character dies after the chosen swipes{0}",
                                   message.empty() ? "" : " (" + message + ")");
    } else {
      report.failure = "the level does not end after its last obstacle";
    }
  }

  const SolverOptions& options_;
  std::string location_;
  int level_ = 0;
  std::optional<EndlessStretch> endless_;
  std::optional<int> day_;
  bool modeStarted_ = false;
  std::string dataDir_;
  engine::HeadlessBackend backend_;
  std::unique_ptr<engine::Engine> engine_;
  engine::ComponentRegistry registry_;
  Configuration config_;
  GameScene scene_;
  GameManager* game_ = nullptr;
  std::uint64_t frames_ = 0;
};

Json ToJson(const LevelReport& level) {
  Json obstacles = Json::array();
  for (const auto& obstacle : level.obstacles) {
    Json moves = Json::array();
    for (const auto& move : obstacle.moves) {
      moves.push_back({{"direction", static_cast<int>(move.direction)},
                       {"declared", move.declared},
                       {"window", move.window},
                       {"first", move.firstFrame},
                       {"last", move.lastFrame}});
    }
    Json declared = Json::array();
    for (auto direction : obstacle.declared) declared.push_back(static_cast<int>(direction));
    obstacles.push_back({{"index", obstacle.index},
                         {"id", obstacle.id},
                         {"kind", obstacle.kind},
                         {"declared", declared},
                         {"moves", moves},
                         {"framesTried", obstacle.framesTried},
                         {"waits", obstacle.waits},
                         {"tutorial", obstacle.tutorial},
                         {"chosen", static_cast<int>(obstacle.chosen)},
                         {"chosenFrame", obstacle.chosenFrame},
                         {"window", obstacle.window},
                         {"passable", obstacle.passable},
                         {"faults", obstacle.faults}});
  }
  return {{"location", level.location}, {"level", level.level},
          {"passable", level.passable}, {"speed", level.speed},
          {"obstacles", obstacles},     {"tightestWindow", level.tightestWindow},
          {"failure", level.failure},   {"frames", level.frames}};
}

LevelReport FromJson(const Json& json) {
  LevelReport level;
  level.location = json.value("location", "");
  level.level = json.value("level", 0);
  level.passable = json.value("passable", false);
  level.speed = json.value("speed", 0.f);
  level.tightestWindow = json.value("tightestWindow", 0);
  level.failure = json.value("failure", "");
  level.frames = json.value("frames", std::uint64_t{0});
  for (const Json& entry : json.value("obstacles", Json::array())) {
    ObstacleReport obstacle;
    obstacle.index = entry.value("index", 0);
    obstacle.id = entry.value("id", "");
    obstacle.kind = entry.value("kind", "");
    for (const Json& direction : entry.value("declared", Json::array())) {
      obstacle.declared.push_back(static_cast<SwipeDirection>(direction.get<int>()));
    }
    for (const Json& moveEntry : entry.value("moves", Json::array())) {
      ObstacleReport::Move move;
      move.direction = static_cast<SwipeDirection>(moveEntry.value("direction", 0));
      move.declared = moveEntry.value("declared", false);
      move.window = moveEntry.value("window", 0);
      move.firstFrame = moveEntry.value("first", -1);
      move.lastFrame = moveEntry.value("last", -1);
      obstacle.moves.push_back(move);
    }
    obstacle.framesTried = entry.value("framesTried", 0);
    obstacle.waits = entry.value("waits", false);
    obstacle.tutorial = entry.value("tutorial", false);
    obstacle.chosen = static_cast<SwipeDirection>(entry.value("chosen", 0));
    obstacle.chosenFrame = entry.value("chosenFrame", -1);
    obstacle.window = entry.value("window", 0);
    obstacle.passable = entry.value("passable", false);
    obstacle.faults = entry.value("faults", std::vector<std::string>{});
    level.obstacles.push_back(obstacle);
  }
  return level;
}

// Solves one level in a process of its own and leaves the report in `file`.
pid_t StartLevel(const SolverOptions& options, const SolveJob& job) {
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid != 0) return pid;
  int code = 1;
  {
    // The game's own log lines would drown the report: this process keeps quiet unless
    // LF_SOLVER_LOUD is set (to see the game's log and sanitizer reports while debugging).
    if (const int quiet = ::open("/dev/null", O_WRONLY);
        quiet >= 0 && !std::getenv("LF_SOLVER_LOUD")) {
      ::dup2(quiet, 1);
      ::dup2(quiet, 2);
      ::close(quiet);
    }
    LevelRun run(options, job);
    LevelReport report = run.Solve();
    if (job.endless) {
      report.location =
          fmt::format("endless seed {0} from {1}", job.endless->seed, job.endless->first);
    } else if (job.day) {
      report.location = "daily " + daily::DayName(*job.day);
    }
    std::ofstream out(job.file);
    out << ToJson(report).dump();
    code = out ? 0 : 1;
  }
  ::_exit(code);
}

// What the options ask to solve: the modes' runs (played from a player past the tutorial, in the
// first location after it), else the content's levels of the chosen location and levels.
std::vector<SolveJob> JobsOf(const SolverOptions& options, const Configuration& config) {
  std::vector<SolveJob> jobs;
  std::string firstPlayed;
  for (const auto& location : config.locations) {
    if (location.id != Configuration::Location::TutorialId && firstPlayed.empty()) {
      firstPlayed = location.id;
    }
  }
  for (const EndlessStretch& stretch : options.endless) {
    jobs.push_back({firstPlayed, 0, stretch, std::nullopt, "", -1});
  }
  for (const int day : options.dailyDays) {
    jobs.push_back({firstPlayed, 0, std::nullopt, day, "", -1});
  }
  if (!jobs.empty()) return jobs;
  for (const auto& location : config.locations) {
    if (!options.location.empty() && location.id != options.location) continue;
    for (std::size_t l = 0; l < location.levels.size(); ++l) {
      const int level = static_cast<int>(l);
      if (!options.levels.empty() &&
          std::find(options.levels.begin(), options.levels.end(), level) == options.levels.end()) {
        continue;
      }
      jobs.push_back({location.id, level, std::nullopt, std::nullopt, "", -1});
    }
  }
  return jobs;
}

}  // namespace

double SolverResult::SimulatedSecondsPerWallSecond() const {
  return wallSeconds > 0 ? static_cast<double>(frames) / 60.0 / wallSeconds : 0.0;
}

bool SolveContent(const SolverOptions& options, SolverResult& result, std::string* error) {
  const auto started = std::chrono::steady_clock::now();
  // The search forks copies of the level's process, which would have no writer thread.
  engine::AsyncFileWriter::SetBackgroundWritesAllowed(false);
  // The sounds are made once, here, and every level's process shares them, instead of each making
  // its own (waiting here also ends the worker that makes them before anything forks).
  engine::AudioClipLibrary::Instance().Get("sfx_run");
  Configuration config;
  try {
    config = LoadConfiguration(
        (std::filesystem::path(options.contentFolder) / ConfigurationFileName).string());
  } catch (const engine::ContentError& failed) {
    if (error) *error = failed.Errors().empty() ? "the content is broken" : failed.Errors().front();
    return false;
  }
  std::vector<SolveJob> jobs = JobsOf(options, config);
  if (jobs.empty()) {
    if (error) *error = "no level to solve (unknown location \"" + options.location + "\")";
    return false;
  }
  char pattern[] = "/tmp/lightfoot-solver-XXXXXX";
  if (!::mkdtemp(pattern)) {
    if (error) *error = "no temporary folder";
    return false;
  }
  const std::filesystem::path folder = pattern;
  std::size_t next = 0;
  int running = 0;
  const int parallel = std::max(options.jobs, 1);
  while (next < jobs.size() || running > 0) {
    while (next < jobs.size() && running < parallel) {
      SolveJob& job = jobs[next++];
      job.file = (folder / fmt::format("{0}.json", next)).string();
      job.pid = StartLevel(options, job);
      if (job.pid > 0) ++running;
    }
    if (running == 0) break;
    int status = 0;
    if (::wait(&status) > 0) --running;
  }
  for (const SolveJob& job : jobs) {
    LevelReport report;
    std::ifstream in(job.file);
    const Json json = Json::parse(in, nullptr, false);
    if (json.is_object()) {
      report = FromJson(json);
    } else {
      report.location = job.location;
      report.level = job.level;
      report.failure = "the level's solver process failed";
    }
    result.frames += report.frames;
    result.levels.push_back(std::move(report));
  }
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  result.wallSeconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  return true;
}

}  // namespace lightfoot::solver
