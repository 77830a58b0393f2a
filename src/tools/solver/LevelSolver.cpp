#include "tools/solver/LevelSolver.h"

#include <algorithm>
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
#include "engine/headless/HeadlessBackend.h"

#include "app/AutoPlayer.h"
#include "app/GameScene.h"
#include "content/ContentLoader.h"
#include "content/import/ObstacleId.h"
#include "core/GameManager.h"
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
constexpr int SampleStep = 4;       // release frames between two samples of a window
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

// One level played in this process: the engine, the content and the game scene.
class LevelRun {
 public:
  LevelRun(const SolverOptions& options, std::string location, int level)
      : options_(options), location_(std::move(location)), level_(level) {}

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
    const Configuration::Level& level = game_->GetCurrentLevel();
    report.speed = config_.GameSpeed() * game_->GetLevelSpeed();
    report.passable = true;
    for (std::size_t k = 0; k < level.obstacles.size(); ++k) {
      ObstacleReport obstacle;
      obstacle.index = static_cast<int>(k);
      obstacle.id = level.GetObstacleId(k).value_or("");
      obstacle.kind = KindOf(obstacle.id);
      if (!WaitReady(static_cast<int>(k))) {
        report.failure =
            fmt::format("obstacle {0} ({1}) never came within swipe range", k, obstacle.id);
        report.passable = false;
        report.obstacles.push_back(obstacle);
        break;
      }
      SearchObstacle(static_cast<int>(k), obstacle);
      report.obstacles.push_back(obstacle);
      if (!obstacle.passable) {
        report.passable = false;
        report.failure = fmt::format("obstacle {0} ({1}, {2}) cannot be passed: no swipe clears it",
                                     k, obstacle.id, obstacle.kind);
        break;
      }
      // Play the chosen swipe here, in the level's own process.
      Step(obstacle.chosenFrame);
      Swipe(obstacle.chosen);
    }
    if (report.passable) FinishLevel(report);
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
    const bool tutorial = location_ == Configuration::Location::TutorialId;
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
      game_->Play();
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

  // Whether a swipe may now be taken for obstacle k.
  bool Ready(int k) const {
    const Player* player = ThePlayer();
    if (!player || player->passedObstacles != k || !Ahead()) return false;
    if (Tutorial()) return true;
    return player->isInSwipeRange || (config_.allowJumpOutOfRange && Ahead()->selected);
  }

  bool WaitReady(int k) {
    for (int frame = 0; frame < ReadyCap; ++frame) {
      if (game_->State() != GameState::Play || Dead()) return false;
      if (Ready(k)) return true;
      Step(1);
    }
    return false;
  }

  // Plays on from here until obstacle k is cleared, the character dies, or time runs out.
  ChildAnswer RunCandidate(int k, SwipeDirection direction, int offset) {
    ChildAnswer answer;
    const std::uint64_t start = frames_;
    Step(offset);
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
        if (Passed() > k && ++clearedFor >= AliveAfterPass) {
          answer.outcome = static_cast<int>(Outcome::Cleared);
          break;
        }
      }
    }
    answer.frames = static_cast<int>(frames_ - start);
    return answer;
  }

  // Plays on without a swipe: how many frames the window stays open.
  ChildAnswer RunWithoutSwipe(int k) {
    ChildAnswer answer;
    const std::uint64_t start = frames_;
    answer.end = WindowCap;
    for (int frame = 0; frame < WindowCap; ++frame) {
      if (Tutorial() || Run().IsNearToPlayer) {
        answer.waits = 1;
        answer.end = frame + 1;
        break;
      }
      if (Dead() || Passed() > k || game_->State() != GameState::Play) {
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

  // Plays `direction` at every release frame around the good timing window of the no-swipe run
  // `open` that the search has not played yet (`played`); returns the distance of the first
  // swipe judged inside the window that does not clear obstacle k, or nothing when every such
  // swipe clears it.
  std::optional<float> LateInGoodWindow(int k, SwipeDirection direction, const ChildAnswer& open,
                                        std::map<int, ChildAnswer>& played) {
    // A swipe queued at offset o is judged with the flags of frame o + 2 of the no-swipe run;
    // one more frame on each side is played, since each copy reports how its swipe was judged.
    constexpr int ReleaseLead = 3;
    for (int o = std::max(open.goodFirst - ReleaseLead, 0); o < open.goodLast; ++o) {
      auto at = played.find(o);
      if (at == played.end()) {
        const ChildAnswer answer = InChild([&] { return RunCandidate(k, direction, o); });
        frames_ += static_cast<std::uint64_t>(answer.frames);
        at = played.emplace(o, answer).first;
      }
      const ChildAnswer& answer = at->second;
      if (answer.judgedGood && answer.outcome != static_cast<int>(Outcome::Cleared)) {
        return answer.judgedDistance;
      }
    }
    return std::nullopt;
  }

  void SearchObstacle(int k, ObstacleReport& report) {
    const Obstacle* ahead = Ahead();
    report.declared = ahead->moves;
    // A tutorial obstacle holds the game and accepts only its prescribed move once its panel is
    // up, so its other moves are no measure of the geometry.
    const auto& records = game_->GetCurrentLevel().obstacles;
    report.tutorial =
        Tutorial() || (static_cast<std::size_t>(k) < records.size() && records[k].tutorial);
    // The move that also collects the obstacle's clue letter or key.
    const SwipeDirection important =
        ahead->importantMove != SwipeDirection::None ? ahead->importantMove : Run().importantMove;
    const SwipeDirection prescribed = Run().tutorialMove;

    // A copy that gives no answer (killed by its alarm on a busy machine) is asked once more.
    ChildAnswer open = InChild([&] { return RunWithoutSwipe(k); });
    if (open.end == 0) open = InChild([&] { return RunWithoutSwipe(k); });
    frames_ += static_cast<std::uint64_t>(open.frames);
    report.waits = open.waits != 0;
    const int end = std::max(open.end, 1);
    report.framesTried = end;

    std::vector<std::vector<int>> clearing(9);
    // The declared moves first; the others only when none of those clears the obstacle, to find
    // out whether it can be passed at all.
    bool anyClears = false;
    for (int pass = 0; pass < 2; ++pass) {
      for (int d = 1; d <= 8; ++d) {
        const auto direction = static_cast<SwipeDirection>(d);
        const bool declared = std::find(report.declared.begin(), report.declared.end(),
                                        direction) != report.declared.end();
        if (Tutorial() && direction != prescribed) continue;
        if ((pass == 0) != (declared || report.tutorial) || (pass == 1 && anyClears)) continue;
        std::map<int, bool> tried;          // release frame -> clears
        std::map<int, ChildAnswer> played;  // the release frames actually played
        auto clears = [&](int o) {
          if (auto at = tried.find(o); at != tried.end()) return at->second;
          const ChildAnswer answer = InChild([&] { return RunCandidate(k, direction, o); });
          frames_ += static_cast<std::uint64_t>(answer.frames);
          played.emplace(o, answer);
          return tried[o] = answer.outcome == static_cast<int>(Outcome::Cleared);
        };
        if (declared || report.tutorial) {
          // Every SampleStep-th frame and the last one; where two neighbouring samples disagree,
          // the edge between them is found by bisection. Frames between two samples that agree
          // are taken to agree with them.
          std::vector<int> samples;
          for (int o = 0; o < end; o += SampleStep) samples.push_back(o);
          if (samples.back() != end - 1) samples.push_back(end - 1);
          for (int o : samples) clears(o);
          for (std::size_t i = 0; i + 1 < samples.size(); ++i) {
            int low = samples[i];
            int high = samples[i + 1];
            const bool lowClears = clears(low);
            if (lowClears == clears(high)) {
              for (int o = low + 1; o < high; ++o) tried[o] = lowClears;
              continue;
            }
            while (high - low > 1) {
              const int middle = (low + high) / 2;
              (clears(middle) == lowClears ? low : high) = middle;
            }
            for (int o = samples[i] + 1; o < samples[i + 1]; ++o) {
              if (!tried.count(o)) tried[o] = o <= low ? lowClears : !lowClears;
            }
          }
        } else {
          // Moves the content does not declare are sampled once: their windows are not reported.
          clears(end / 2);
        }
        for (const auto& [o, cleared] : tried) {
          if (cleared) clearing[d].push_back(o);
        }
        anyClears = anyClears || !clearing[d].empty();
        ObstacleReport::Move move;
        move.direction = direction;
        move.declared = declared;
        move.window = static_cast<int>(clearing[d].size());
        if (!clearing[d].empty()) {
          move.firstFrame = clearing[d].front();
          move.lastFrame = clearing[d].back();
        }
        report.moves.push_back(move);
        if (declared && !report.tutorial && clearing[d].empty()) {
          report.faults.push_back(
              fmt::format("obstacle {0} ({1}): the declared move {2} does not clear it", k,
                          report.id, SwipeDirectionName(direction)));
        } else if (declared && !report.tutorial && open.goodFirst >= 0) {
          // A declared move swiped at the moment the game praises must clear the obstacle:
          // every release frame the game judges inside the good timing window is played, not
          // only the samples (an obstacle that does not wait for the swipe can catch a late one).
          if (const auto late = LateInGoodWindow(k, direction, open, played)) {
            report.faults.push_back(fmt::format(
                "obstacle {0} ({1}): the declared move {2} does not clear it when swiped "
                "inside the good timing window ({3:.2f} units before it)",
                k, report.id, SwipeDirectionName(direction), *late));
          }
        }
      }
    }

    // The clue's move first (it also collects the letter), then the widest declared window.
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
    const std::vector<int>& frames = clearing[static_cast<int>(best->direction)];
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
  for (const auto& o : level.obstacles) {
    Json moves = Json::array();
    for (const auto& m : o.moves) {
      moves.push_back({{"direction", static_cast<int>(m.direction)},
                       {"declared", m.declared},
                       {"window", m.window},
                       {"first", m.firstFrame},
                       {"last", m.lastFrame}});
    }
    Json declared = Json::array();
    for (auto d : o.declared) declared.push_back(static_cast<int>(d));
    obstacles.push_back({{"index", o.index},
                         {"id", o.id},
                         {"kind", o.kind},
                         {"declared", declared},
                         {"moves", moves},
                         {"framesTried", o.framesTried},
                         {"waits", o.waits},
                         {"tutorial", o.tutorial},
                         {"chosen", static_cast<int>(o.chosen)},
                         {"chosenFrame", o.chosenFrame},
                         {"window", o.window},
                         {"passable", o.passable},
                         {"faults", o.faults}});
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
  for (const Json& o : json.value("obstacles", Json::array())) {
    ObstacleReport obstacle;
    obstacle.index = o.value("index", 0);
    obstacle.id = o.value("id", "");
    obstacle.kind = o.value("kind", "");
    for (const Json& d : o.value("declared", Json::array())) {
      obstacle.declared.push_back(static_cast<SwipeDirection>(d.get<int>()));
    }
    for (const Json& m : o.value("moves", Json::array())) {
      ObstacleReport::Move move;
      move.direction = static_cast<SwipeDirection>(m.value("direction", 0));
      move.declared = m.value("declared", false);
      move.window = m.value("window", 0);
      move.firstFrame = m.value("first", -1);
      move.lastFrame = m.value("last", -1);
      obstacle.moves.push_back(move);
    }
    obstacle.framesTried = o.value("framesTried", 0);
    obstacle.waits = o.value("waits", false);
    obstacle.tutorial = o.value("tutorial", false);
    obstacle.chosen = static_cast<SwipeDirection>(o.value("chosen", 0));
    obstacle.chosenFrame = o.value("chosenFrame", -1);
    obstacle.window = o.value("window", 0);
    obstacle.passable = o.value("passable", false);
    obstacle.faults = o.value("faults", std::vector<std::string>{});
    level.obstacles.push_back(obstacle);
  }
  return level;
}

// Solves one level in a process of its own and leaves the report in `file`.
pid_t StartLevel(const SolverOptions& options, const std::string& location, int level,
                 const std::string& file) {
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
    LevelRun run(options, location, level);
    const LevelReport report = run.Solve();
    std::ofstream out(file);
    out << ToJson(report).dump();
    code = out ? 0 : 1;
  }
  ::_exit(code);
}

}  // namespace

double SolverResult::SimulatedSecondsPerWallSecond() const {
  return wallSeconds > 0 ? static_cast<double>(frames) / 60.0 / wallSeconds : 0.0;
}

bool SolveContent(const SolverOptions& options, SolverResult& result, std::string* error) {
  const auto started = std::chrono::steady_clock::now();
  // The search forks copies of the level's process, which would have no writer thread.
  engine::AsyncFileWriter::SetBackgroundWritesAllowed(false);
  Configuration config;
  try {
    config = LoadConfiguration(
        (std::filesystem::path(options.contentFolder) / ConfigurationFileName).string());
  } catch (const engine::ContentError& failed) {
    if (error) *error = failed.Errors().empty() ? "the content is broken" : failed.Errors().front();
    return false;
  }
  struct Job {
    std::string location;
    int level;
    std::string file;
    pid_t pid = -1;
  };
  std::vector<Job> jobs;
  for (const auto& location : config.locations) {
    if (!options.location.empty() && location.id != options.location) continue;
    for (std::size_t l = 0; l < location.levels.size(); ++l) {
      jobs.push_back({location.id, static_cast<int>(l), "", -1});
    }
  }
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
      Job& job = jobs[next++];
      job.file = (folder / fmt::format("{0}.json", next)).string();
      job.pid = StartLevel(options, job.location, job.level, job.file);
      if (job.pid > 0) ++running;
    }
    if (running == 0) break;
    int status = 0;
    if (::wait(&status) > 0) --running;
  }
  for (const Job& job : jobs) {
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
