// lightfoot: the game. Reads the command line, opens a window (or runs headless when asked or
// when no window can be opened) and starts in the loading scene, which loads the content
// (refusing to start when it is broken), starts the services and builds the game scene.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include "engine/App.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/render/FrameStats.h"
#include "engine/sdl/DesktopBackend.h"

#include "app/AutoPlayer.h"
#include "app/BuildInfo.h"
#include "app/GameScene.h"
#include "app/LoadingScene.h"
#include "app/ReplayCommandRunner.h"
#include "app/ReplayFile.h"
#include "app/ReplayPlayback.h"
#include "app/ReplayRecorder.h"
#include "content/ContentLoader.h"
#include "core/ChallengeCode.h"
#include "core/DailyChallenge.h"
#include "core/GameManager.h"
#include "core/GameModes.h"
#include "objects/GameComponents.h"
#include "services/Advertisement.h"
#include "services/FirebaseManager.h"
#include "services/ServiceSettings.h"
#include "systems/Startup.h"
#include "ui/StartScreen.h"
#include "ui/UIManager.h"
#include "util/Extensions.h"
#include "util/Strings.h"

namespace {

std::string DefaultDataFolder() { return engine::App::DefaultDataPath("lightfoot"); }

struct Options {
  bool headless = false;
  std::uint64_t frames = 0;
  std::optional<std::uint32_t> seed;
  std::string dataDir = DefaultDataFolder();
  std::string contentDir = lightfoot::DefaultContentFolder();
  engine::DesktopOptions desktop;
  std::string autoplay;
  int levels = 1;
  std::optional<int> reactionMs;
  float errorRate = 0.f;
  bool noOptionalAds = false;
  bool frameStats = false;
  bool debugTools = false;
  bool verbose = false;
  std::string replay;
  std::string language;           // empty: the player's choice, else the system's
  std::string mode = "campaign";  // what the bot plays
  std::string challenge;          // a challenge code to open
  std::string date;               // the daily challenge's today, "YYYY-MM-DD"
  // UTC seconds the run's clock starts at (the replay's, or --date's); none: the wall clock.
  std::optional<std::int64_t> clockStart;
};

constexpr std::size_t KeptReplays = 20;

// The console is for people: warnings, errors and the line that says how the game runs. The
// per-state and per-event lines go to the log file, and to the console with --verbose.
bool ForTheConsole(engine::LogLevel level, std::string_view line) {
  return level != engine::LogLevel::Info || line.starts_with("Desktop backend:") ||
         line.starts_with("Running headless");
}

// The bot in a window, for pictures of levels in play: the headless backend's fixed frames and
// scripted pointer drive the game, the desktop backend draws it (and takes the screenshot).
class WatchedBackend final : public engine::Backend {
 public:
  WatchedBackend(std::unique_ptr<engine::HeadlessBackend> script,
                 std::unique_ptr<engine::Backend> window)
      : script_(std::move(script)), window_(std::move(window)) {}

  bool PumpEvents(engine::Engine& engine) override {
    const bool open = window_->PumpEvents(engine);
    return script_->PumpEvents(engine) && open;
  }
  float FrameTime(engine::Engine& engine) override { return script_->FrameTime(engine); }
  void Draw(engine::Engine& engine) override { window_->Draw(engine); }
  const char* Name() const override { return "watched"; }

 private:
  std::unique_ptr<engine::HeadlessBackend> script_;
  std::unique_ptr<engine::Backend> window_;
};

// Passes the frame loop on to the real backend and logs, once each, how long after process
// start the first frame (the loading scene) and the first frame of the start screen were drawn.
class StartTimingBackend final : public engine::Backend {
 public:
  StartTimingBackend(engine::Backend& inner, const lightfoot::GameLoad& load)
      : inner_(inner), load_(load) {}
  bool PumpEvents(engine::Engine& engine) override { return inner_.PumpEvents(engine); }
  float FrameTime(engine::Engine& engine) override { return inner_.FrameTime(engine); }
  // With --frame-stats: the real time from one drawn frame to the next.
  engine::FrameStats* frameStats = nullptr;

  void Draw(engine::Engine& engine) override {
    inner_.Draw(engine);
    const auto now = std::chrono::steady_clock::now();
    if (frameStats && firstFrame_)
      frameStats->Add(std::chrono::duration<double>(now - lastDraw_).count());
    lastDraw_ = now;
    if (!firstFrame_) {
      firstFrame_ = true;
      engine::Log::Info("First frame drawn {0:.3f} s after process start",
                        engine::App::SecondsSinceProcessStart());
    }
    if (!startScreen_ && load_.scene.ui) {
      const auto* start = load_.scene.ui->GetScreen<lightfoot::StartScreen>();
      if (start && start->IsOpen()) {
        startScreen_ = true;
        engine::Log::Info("Start screen first drawn {0:.3f} s after process start",
                          engine::App::SecondsSinceProcessStart());
      }
    }
  }
  const char* Name() const override { return inner_.Name(); }

 private:
  engine::Backend& inner_;
  const lightfoot::GameLoad& load_;
  bool firstFrame_ = false;
  bool startScreen_ = false;
  std::chrono::steady_clock::time_point lastDraw_;
};

// The end of a replay: where the run got to, on the console. Exit code 0 when the replay ran to
// its end and the game could do every recorded command, else 1.
int ReportReplay(engine::Engine& engine, const lightfoot::ReplayPlayback& playback,
                 const std::string& file, const std::string& scratchFolder) {
  int refused = 0;
  for (auto* runner : engine.GetScene().FindAll<lightfoot::ReplayCommandRunner>(true))
    refused += runner->refused;
  lightfoot::GameManager* game = lightfoot::GameManager::Instance();
  fmt::print("replay {0}: {1} frames{2}; location {3} level {4}; money {5}\n", file,
             playback.LastFrame(), playback.ReachedEnd() ? "" : " (stopped early)",
             game && game->Location() ? game->Location()->id : "-", game ? game->Level() + 1 : 0,
             game ? game->Money() : 0);
  if (refused > 0) {
    engine::Log::Warning("{0} recorded commands could not be done: the run went another way",
                         refused);
  }
  if (scratchFolder.empty()) engine::Log::Info("The replay's data folder is kept");
  return playback.ReachedEnd() && refused == 0 ? 0 : 1;
}

// Whether the game scene's start-up has run: a replay's frames count from there.
std::function<bool()> StartupStarted(engine::Engine& engine) {
  return [&engine] {
    auto* startup = engine.GetScene().FindFirst<lightfoot::Startup>();
    return startup && startup->IsStarted();
  };
}

// The options a run decides on after parsing, kept to read their counts.
struct ParsedOptions {
  CLI::Option* autoplay = nullptr;
  CLI::Option* replay = nullptr;
  CLI::Option* dataDir = nullptr;
};

// The help writes an optional value glued to its option, as it is typed (`--autoplay[=wrong]`);
// CLI11 itself puts a blank between them.
class HelpFormatter final : public CLI::Formatter {
 public:
  std::string make_option_opts(const CLI::Option* option) const override {
    const std::string& text = option->get_option_text();
    if (!text.empty() && text.front() == '[') return text;
    return CLI::Formatter::make_option_opts(option);
  }
};

ParsedOptions AddOptions(CLI::App& cli, Options& options) {
  ParsedOptions parsed;
  cli.formatter(std::make_shared<HelpFormatter>());
  cli.add_flag("--headless", options.headless, "Run without a window (fixed 1/60 s frames)");
  cli.add_option("--frames", options.frames, "Stop after N frames (0: until the game quits)");
  cli.add_option("--seed", options.seed, "Seed of the random generator (default: the clock)");
  parsed.dataDir = cli.add_option("--data-dir", options.dataDir,
                                  "Folder for settings, progress, analytics and crash reports")
                       ->capture_default_str();
  cli.add_option("--content", options.contentDir, "Content folder")->capture_default_str();
  cli.add_option("--width", options.desktop.width, "Window width")->capture_default_str();
  cli.add_option("--height", options.desktop.height, "Window height")->capture_default_str();
  cli.add_flag("--fullscreen", options.desktop.fullscreen, "Start in full screen (F11 toggles)");
  cli.add_option("--screenshot", options.desktop.screenshotPath,
                 "Write the last of --frames frames to this PNG file");
  // Written as the README writes it: `--autoplay` plays correct moves, `--autoplay=wrong` wrong
  // ones (`--autoplay correct` and `--autoplay wrong` are taken too).
  parsed.autoplay =
      cli.add_option("--autoplay", options.autoplay,
                     "Let a bot play (in a window the player watches, or headless): correct "
                     "moves, or wrong ones with =wrong")
          ->expected(0, 1)
          ->option_text("[=wrong]")
          ->check(CLI::IsMember({"", "correct", "wrong"}));
  cli.add_option("--levels", options.levels, "Levels the bot plays")->capture_default_str();
  cli.add_option("--reaction-ms", options.reactionMs,
                 "The bot swipes this many milliseconds after an obstacle comes into swipe range "
                 "(default: at the best moment)")
      ->check(CLI::Range(0, 60000));
  cli.add_option("--error-rate", options.errorRate,
                 "Share of obstacles on which the bot swipes a wrong move (with --reaction-ms)")
      ->check(CLI::Range(0.f, 1.f));
  cli.add_flag("--no-optional-ads", options.noOptionalAds,
               "The bot never watches an advertisement it may refuse");
  cli.add_option("--mode", options.mode,
                 "What the bot plays: the campaign's levels, endless runs (--levels runs, the "
                 "first of --seed) or the day's challenge; each run ends with one line")
      ->check(CLI::IsMember({"campaign", "endless", "daily"}))
      ->capture_default_str();
  cli.add_option("--challenge", options.challenge,
                 "Open a friend's challenge code: its run is played against the score to beat "
                 "(a code of another version, or a changed one, is refused)");
  cli.add_option("--date", options.date,
                 "The daily challenge takes this UTC day (YYYY-MM-DD) as today");
  cli.add_flag("--frame-stats", options.frameStats,
               "Print the median, 90th and 99th percentile frame times at exit");
  cli.add_flag("--debug", options.debugTools,
               "Show the debug overlay and the HUD's button that wins the level");
  std::vector<std::string> languages;
  for (const auto& language : lightfoot::Strings::Languages) languages.emplace_back(language.code);
  languages.emplace_back(lightfoot::Strings::Pseudo);
  cli.add_option("--language", options.language,
                 "The captions' language for this run (default: the one chosen in the settings, "
                 "else the system's); pseudo is English accented and 40 % longer")
      ->check(CLI::IsMember(languages));
  parsed.replay =
      cli.add_option("--replay", options.replay,
                     "Play a recorded run back (from the data folder's replays/) in a data "
                     "folder of its own: a new temporary one, or an empty --data-dir")
          ->check(CLI::ExistingFile);
  cli.add_flag("--verbose", options.verbose,
               "Also print the log's information lines (game states, events) on the console");
  cli.set_version_flag("--version",
                       fmt::format("lightfoot {0} (commit {1})", lightfoot::BuildVersion(),
                                   lightfoot::BuildCommit()),
                       "Print the version and the commit it was built from");
  return parsed;
}

// A replay starts from the data folder files and the seed of the run it recorded, in a folder
// of its own so the player's progress is never touched. False (with the reason on stderr) when
// the replay cannot be played.
bool PrepareReplay(Options& options, bool autoplaying, bool dataDirGiven,
                   const std::string& tempFolder, std::optional<lightfoot::Replay>& replay,
                   std::unique_ptr<lightfoot::ReplayScratchFolder>& scratch) {
  if (autoplaying || options.seed) {
    fmt::print(stderr, "--replay plays a recorded run; it takes no --autoplay or --seed\n");
    return false;
  }
  std::string error;
  replay = lightfoot::Replay::Load(options.replay, error);
  if (!replay) {
    fmt::print(stderr, "{0}\n", error);
    return false;
  }
  if (!dataDirGiven) {
    scratch = lightfoot::ReplayScratchFolder::Make(tempFolder, error);
    if (!scratch) {
      fmt::print(stderr, "{0}\n", error);
      return false;
    }
    options.dataDir = scratch->Path();
  }
  if (!replay->RestoreFiles(options.dataDir, error)) {
    fmt::print(stderr, "{0}\n", error);
    return false;
  }
  options.seed = replay->seed;
  if (replay->clock) options.clockStart = replay->clock;
  options.desktop.playerInput = false;
  return true;
}

// The clock the run starts at: a replay's, --date's (noon of that day), else the wall clock's now,
// kept with the run's replay so that a replayed daily challenge is that day's. False (with the
// reason on stderr) for a --date that is no day.
bool SetClockStart(Options& options, bool replaying) {
  if (!options.date.empty() && !options.clockStart) {
    const auto day = lightfoot::daily::ParseDay(options.date);
    if (!day) {
      fmt::print(stderr, "--date {0}: expected a day as YYYY-MM-DD\n", options.date);
      return false;
    }
    options.clockStart = std::int64_t{*day} * 86400 + 12 * 3600;
  }
  if (!options.clockStart && !replaying) {
    options.clockStart = std::chrono::duration_cast<std::chrono::seconds>(
                             std::chrono::system_clock::now().time_since_epoch())
                             .count();
  }
  return true;
}

// The console gets what ForTheConsole lets through (everything with --verbose); the whole log
// goes to a fresh lightfoot.log in the data folder.
void OpenLogs(const Options& options) {
  engine::Log::AddSink([console = engine::Log::ConsoleSink(), verbose = options.verbose](
                           engine::LogLevel level, std::string_view line) {
    if (verbose || ForTheConsole(level, line)) console(level, line);
  });
  std::error_code ignored;
  std::filesystem::create_directories(options.dataDir, ignored);
  const std::string logPath = (std::filesystem::path(options.dataDir) / "lightfoot.log").string();
  std::filesystem::remove(logPath, ignored);
  engine::Log::AddSink(engine::Log::FileSink(logPath));
}

// Opens this run's replay file in the data folder and keeps the newest KeptReplays.
void StartRecording(lightfoot::Replay& recording, lightfoot::ReplayWriter& writer,
                    const Options& options, std::uint32_t seed, const std::string& contentVersion) {
  recording.seed = seed;
  recording.clock = options.clockStart;
  recording.content = contentVersion;
  recording.version = fmt::format("{0} {1}", lightfoot::BuildVersion(), lightfoot::BuildCommit());
  const std::string path = lightfoot::NewReplayPath(options.dataDir);
  std::string error;
  if (writer.Open(path, recording, error)) {
    lightfoot::PruneReplays(options.dataDir, KeptReplays);
    // A crash report names the replay, so the crash can be played again.
    lightfoot::FirebaseManager::SetCustomKey("replay", path);
    engine::Log::Info("Recording the replay {0}", path);
  } else {
    engine::Log::Warning("{0}; this run is not recorded", error);
  }
}

// Seeds the shared generator (with --seed, the replay's seed or the clock) and, given a writer,
// records this run from the data folder as it is now. Returns the seed.
std::uint32_t SeedTheRun(const Options& options, const std::optional<lightfoot::Replay>& replay,
                         lightfoot::ReplayWriter* recordTo) {
  std::optional<lightfoot::Replay> recording;
  if (recordTo) recording = lightfoot::Replay::Capture(options.dataDir);

  engine::Log::Info("Content folder: {0}", options.contentDir);

  const auto seed = options.seed.value_or(
      static_cast<std::uint32_t>(std::chrono::system_clock::now().time_since_epoch().count()));
  lightfoot::Extensions::Seed(seed);
  const std::string contentVersion = lightfoot::ContentVersion(options.contentDir);
  if (replay && replay->content != contentVersion) {
    engine::Log::Warning(
        "The replay was recorded with other content ({0}, this is {1}); the run "
        "may go another way",
        replay->content, contentVersion);
  }
  if (recording) StartRecording(*recording, *recordTo, options, seed, contentVersion);
  return seed;
}

// The frame loop's driver and the parts of it the game scene hands work to.
struct ChosenBackend {
  std::unique_ptr<engine::Backend> backend;
  lightfoot::ReplayPlayback* playback = nullptr;  // set when a replay plays
  engine::HeadlessBackend* headless = nullptr;    // the bot's script, when the bot plays
};

// A window unless --headless or none can be opened; a replay plays through its own backend
// (drawing in the window if there is one), and the bot plays on the headless backend's script
// (fixed frames, so a watched run is the run it would be headless) while a window draws it.
ChosenBackend ChooseBackend(engine::Engine& engine, Options& options,
                            std::optional<lightfoot::Replay>& replay, bool autoplaying,
                            std::uint32_t seed) {
  ChosenBackend chosen;
  if (options.headless && !options.desktop.screenshotPath.empty()) {
    engine::Log::Warning("--screenshot needs a window; nothing is drawn with --headless");
  }
  if (!options.headless) {
    if (!options.desktop.screenshotPath.empty() && options.frames > 0) {
      options.desktop.screenshotFrame = static_cast<int>(options.frames);
    }
    chosen.backend = engine::CreateDesktopBackend(options.desktop);
    if (!chosen.backend) {
      engine::Log::Warning("No window could be opened; running headless instead.");
    }
  }
  if (replay) {
    if (!chosen.backend) engine::Log::Info("Running headless (seed {0}).", seed);
    auto owned = std::make_unique<lightfoot::ReplayPlayback>(
        std::move(*replay), std::move(chosen.backend), StartupStarted(engine));
    chosen.playback = owned.get();
    chosen.backend = std::move(owned);
  } else if (!chosen.backend || autoplaying) {
    if (!chosen.backend) engine::Log::Info("Running headless (seed {0}).", seed);
    auto owned = std::make_unique<engine::HeadlessBackend>();
    chosen.headless = owned.get();
    if (chosen.backend) {
      chosen.backend =
          std::make_unique<WatchedBackend>(std::move(owned), std::move(chosen.backend));
    } else {
      chosen.backend = std::move(owned);
    }
  }
  return chosen;
}

// The bot that plays --levels levels and prints a line per level.
void AddAutoPlayer(engine::Engine& engine, lightfoot::GameScene& scene, const Options& options,
                   engine::HeadlessBackend* headless,
                   std::optional<lightfoot::ReplayRecorder>& recorder) {
  auto* bot = engine.GetScene().CreateObject("AutoPlayer")->AddComponent<lightfoot::AutoPlayer>();
  bot->backend = headless;
  bot->startup = scene.startup;
  bot->levels = options.levels;
  bot->reactionMs = options.reactionMs;
  bot->errorRate = options.errorRate;
  bot->watchesOptionalAds = !options.noOptionalAds;
  bot->mode = options.autoplay == "wrong" ? lightfoot::AutoPlayer::Mode::Wrong
                                          : lightfoot::AutoPlayer::Mode::Correct;
  bot->playMode = options.mode == "endless" ? lightfoot::PlayMode::Endless
                  : options.mode == "daily" ? lightfoot::PlayMode::Daily
                                            : lightfoot::PlayMode::Campaign;
  // The run of --seed first (the shared generator is seeded with it too).
  bot->runSeed = options.seed.value_or(1);
  bot->onModeLine = [](const std::string& line) {
    fmt::print("{0}\n", line);
    std::fflush(stdout);
  };
  if (recorder) {
    bot->onCommand = [&recorder](const lightfoot::AutoPlayer::Command& command) {
      recorder->Command(command.name, command.argument);
    };
  }
  bot->onResult = [](const lightfoot::AutoPlayer::Result& result) {
    fmt::print("{0}\n", lightfoot::AutoPlayer::Describe(result));
    std::fflush(stdout);
  };
}

// The modes' settings: the version and key of challenge codes and the link they go in, the
// clock of the daily challenge, and a challenge opened on the command line.
void ConfigureModes(lightfoot::GameScene& scene, const Options& options,
                    const lightfoot::ServiceSettings& services) {
  lightfoot::GameModes* modes = scene.modes.Get();
  if (!modes) return;
  modes->version = lightfoot::BuildVersion();
  modes->challengeKey = lightfoot::ParseChallengeKey(services.challengeKey);
  modes->challengeLink = services.challengeLink;
  if (options.clockStart) {
    modes->utcNow = [start = *options.clockStart] {
      return start + static_cast<std::int64_t>(engine::Time::RealTime());
    };
  }
  if (!options.challenge.empty()) modes->OpenChallenge(options.challenge);
}

// What the program adds to the game scene once it is built (still inactive): the advertising
// settings, the debug tools, the modes' settings, a replay's command runner and the bot.
std::function<void(lightfoot::GameScene&)> AddProgramParts(
    engine::Engine& engine, const Options& options, const lightfoot::ServiceSettings& services,
    std::optional<lightfoot::ReplayRecorder>& recorder, const ChosenBackend& chosen,
    bool autoplaying) {
  return [&engine, &options, &services, &recorder, autoplaying, headless = chosen.headless,
          playback = chosen.playback](lightfoot::GameScene& scene) {
    // Still inactive: the advertising component takes its settings before it wakes.
    if (auto* ads = engine.GetScene().FindFirst<lightfoot::Advertisement>(true))
      ads->Configure(services);
    if (options.debugTools) lightfoot::EnableDebugTools(scene);
    ConfigureModes(scene, options, services);
    if (playback) {
      // Where the bot would be, so its recorded commands run at its place in the frame.
      auto* runner = engine.GetScene()
                         .CreateObject("ReplayCommands")
                         ->AddComponent<lightfoot::ReplayCommandRunner>();
      runner->playback = playback;
    }
    if (autoplaying) AddAutoPlayer(engine, scene, options, headless, recorder);
  };
}

// The bot's summary of what it earned and spent and of its session, after its last level.
void PrintEconomy(engine::Engine& engine) {
  for (auto* bot : engine.GetScene().FindAll<lightfoot::AutoPlayer>()) {
    fmt::print("{0}\n", bot->DescribeEconomy());
    fmt::print("{0}\n", bot->DescribeSession());
  }
}

// What the loading scene is told: the content, the services' addresses, the language, and
// whether the frames are fixed steps (the headless backend's, or a replay's).
void DescribeLoad(lightfoot::GameLoad& load, const Options& options,
                  const lightfoot::ServiceSettings& services, const ChosenBackend& chosen) {
  load.contentDir = options.contentDir;
  load.connectionProbeUrl = services.connectionProbeUrl;
  load.storeUrl = services.storeUrl;
  load.reviewEmail = services.reviewEmail;
  load.language = options.language;
  load.locale = lightfoot::Strings::SystemLocale();
  load.fixedFrames = chosen.headless != nullptr || chosen.playback != nullptr;
}

}  // namespace

// An exception that leaves main aborts the game, and the crash reporter installed at its start
// writes the report of that abort (naming the replay): the record a crash should leave.
int main(int argc, char** argv) {  // NOLINT(bugprone-exception-escape)
  Options options;
  CLI::App cli{"Lightfoot: swipe past lasers, cameras and flames at the right moment."};
  const ParsedOptions parsed = AddOptions(cli, options);
  CLI11_PARSE(cli, argc, argv);
  const std::string version = lightfoot::BuildVersion();
  const bool autoplaying = parsed.autoplay->count() > 0;
  const bool replaying = parsed.replay->count() > 0;

  std::optional<lightfoot::Replay> replay;
  std::unique_ptr<lightfoot::ReplayScratchFolder> scratch;
  // Folders of replays that were killed before they could remove them.
  std::error_code noTemp;
  const std::string tempFolder = std::filesystem::temp_directory_path(noTemp).string();
  if (!noTemp) lightfoot::RemoveAbandonedReplayFolders(tempFolder);
  if (replaying && !PrepareReplay(options, autoplaying, parsed.dataDir->count() > 0, tempFolder,
                                  replay, scratch)) {
    return 2;
  }
  if (!SetClockStart(options, replaying)) return 2;
  // Watched in a window, the bot's run must stay its own: the window only shows it.
  if (autoplaying) options.desktop.playerInput = false;

  // Before any file is read: a file that crashes the game must leave a report.
  lightfoot::FirebaseManager::InstallCrashReporter(
      options.dataDir, fmt::format("{0} {1}", version, lightfoot::BuildCommit()));
  OpenLogs(options);

  // Every other run is recorded, starting from the data folder as it is now.
  lightfoot::ReplayWriter replayWriter;
  const std::uint32_t seed = SeedTheRun(options, replay, replaying ? nullptr : &replayWriter);

  engine::EngineSettings settings;
  settings.dataPath = options.dataDir;
  settings.contentPath = options.contentDir;
  settings.version = version;
  engine::Engine engine(settings);

  const lightfoot::ServiceSettings services =
      lightfoot::ServiceSettings::Load(options.contentDir, options.dataDir);
  lightfoot::FirebaseManager::Configure(services, options.dataDir, version);

  lightfoot::GameManager::OnChangeGameState.Add(
      [](lightfoot::GameState state, lightfoot::GameState) {
        engine::Log::Info("Game state: {0}", lightfoot::GameStateName(state));
      });

  ChosenBackend chosen = ChooseBackend(engine, options, replay, autoplaying, seed);

  // The app starts in the loading scene; it loads the content (broken content stops it here,
  // before anything of it runs) and builds the game scene while its first frames are drawn.
  lightfoot::GameLoad load;
  DescribeLoad(load, options, services, chosen);
  // The recorder sees what the backend hands over; the bot's commands reach it too.
  std::optional<lightfoot::ReplayRecorder> recorder;
  if (replayWriter.IsOpen())
    recorder.emplace(*chosen.backend, replayWriter, StartupStarted(engine));
  load.onBuilt = AddProgramParts(engine, options, services, recorder, chosen, autoplaying);
  lightfoot::BuildLoadingScene(engine, load);
  StartTimingBackend timed(recorder ? static_cast<engine::Backend&>(*recorder) : *chosen.backend,
                           load);
  engine::FrameStats frameStats;
  if (options.frameStats) timed.frameStats = &frameStats;

  engine.Run(timed, options.frames);
  if (options.frameStats) fmt::print("frame times ({0}): {1}\n", timed.Name(), frameStats.Report());
  if (autoplaying) PrintEconomy(engine);
  if (recorder) recorder->Finish(engine);
  int exitCode = load.exitCode;
  if (chosen.playback)
    exitCode = ReportReplay(engine, *chosen.playback, options.replay,
                            scratch ? scratch->Path() : std::string());
  engine.Shutdown();
  lightfoot::FirebaseManager::Shutdown();
  scratch.reset();
  return exitCode;
}
