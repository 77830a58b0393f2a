// What saving costs the frame that does it, with the progress of a campaign of 150 levels in a
// data folder on disk (TMPDIR):
//  - the level-complete frame as it was: the completion copy and the progress file written and
//    synced on the frame (two atomic writes);
//  - the level-complete frame now: the completion copy, the progress file and its last-good copy
//    handed to the writer thread, so the frame pays for making the texts;
//  - a frame of GameData's own when nothing changed (a fingerprint of the record) and the frame on
//    which the once-a-second save fires (fingerprint, texts, hand-over);
//  - a save that waits for the disk (focus loss, pause, quit), now with the last-good copy.
// The background writes are waited for outside the timed part of each iteration, so every
// iteration starts with an idle writer, as a frame does a second after the last save.

#include <filesystem>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "engine/AtomicFile.h"
#include "engine/Engine.h"
#include "engine/SceneObject.h"

#include "content/Configuration.h"
#include "save/GameData.h"

namespace {

using namespace lightfoot;

constexpr int Locations = 8;
constexpr int LevelsPerLocation = 19;  // 152 levels
constexpr int Skins = 30;

Configuration Campaign() {
  Configuration config;
  for (int l = 0; l < Locations; ++l) {
    Configuration::Location location;
    location.id = "location-" + std::to_string(l);
    location.levels.resize(LevelsPerLocation);
    config.locations.push_back(location);
  }
  for (int s = 0; s < Skins; ++s) {
    Configuration::Skin skin;
    skin.id = "skin-" + std::to_string(s);
    config.skins.push_back(skin);
  }
  return config;
}

// An engine on a data folder of its own and a GameData halfway through the campaign.
class SaveScene {
 public:
  SaveScene() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "lightfoot-save-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    folder_ = pattern;
    engine::EngineSettings settings;
    settings.dataPath = folder_;
    engine_ = std::make_unique<engine::Engine>(settings);
    config_ = Campaign();
    data_ = engine_->GetScene().CreateObject("GameData")->AddComponent<GameData>();
    data_->Initialize(config_);
    GameData::Data& record = data_->Progress();
    record.money = 123456;
    record.location = config_.locations[4].id;
    for (int l = 0; l < 4; ++l) {
      for (auto& level : record.locations[static_cast<std::size_t>(l)].levels) {
        level.completed = true;
      }
    }
    data_->Save();
  }
  ~SaveScene() {
    data_->Flush();
    engine_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

  GameData& Data() { return *data_; }
  std::string Path(const char* name) const {
    return (std::filesystem::path(folder_) / name).string();
  }

 private:
  std::string folder_;
  std::unique_ptr<engine::Engine> engine_;
  Configuration config_;
  GameData* data_ = nullptr;
};

// The level-complete frame before: both files written and synced before the frame goes on.
void BM_LevelCompleteFrameWritingOnTheFrame(benchmark::State& state) {
  SaveScene scene;
  GameData& data = scene.Data();
  const std::string temp = scene.Path(GameData::TempFileName);
  const std::string save = scene.Path(GameData::FileName);
  std::string error;
  for (auto _ : state) {
    GameData::Data& record = data.Progress();
    engine::WriteFileAtomically(temp, "\xEF\xBB\xBF" + record.ToJson(), &error);
    record.locations[5].levels[0].completed = !record.locations[5].levels[0].completed;
    engine::WriteFileAtomically(save, record.ToJson(), &error);
  }
}
BENCHMARK(BM_LevelCompleteFrameWritingOnTheFrame)->Unit(benchmark::kMicrosecond);

// The level-complete frame now: the completion copy and the save go to the writer.
void BM_LevelCompleteFrameHandingToTheWriter(benchmark::State& state) {
  SaveScene scene;
  GameData& data = scene.Data();
  for (auto _ : state) {
    GameData::Data& record = data.Progress();
    data.SaveCompletionCopy();
    record.locations[5].levels[0].completed = !record.locations[5].levels[0].completed;
    data.SaveInBackground();
    state.PauseTiming();
    data.Flush();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LevelCompleteFrameHandingToTheWriter)->Unit(benchmark::kMicrosecond);

// GameData's frame call on a frame with no change: the fingerprint alone.
void BM_SaveCheckOnAQuietFrame(benchmark::State& state) {
  SaveScene scene;
  GameData& data = scene.Data();
  for (auto _ : state) data.OnFrame();
}
BENCHMARK(BM_SaveCheckOnAQuietFrame)->Unit(benchmark::kMicrosecond);

// GameData's frame call on the frame the once-a-second save fires.
void BM_SaveCheckOnTheFrameThatSaves(benchmark::State& state) {
  SaveScene scene;
  GameData& data = scene.Data();
  for (auto _ : state) {
    state.PauseTiming();
    data.Flush();
    data.Progress().money += 1;
    data.SaveIfChanged(0.f);  // the frame that sees the change
    state.ResumeTiming();
    // The frame on which the change has waited long enough.
    data.SaveIfChanged(GameData::SaveDelaySeconds);
  }
}
BENCHMARK(BM_SaveCheckOnTheFrameThatSaves)->Unit(benchmark::kMicrosecond);

// A save that waits for the disk: the progress file and its last-good copy.
void BM_SaveWaitingForTheDisk(benchmark::State& state) {
  SaveScene scene;
  GameData& data = scene.Data();
  for (auto _ : state) {
    data.Progress().money += 1;
    data.Save();
  }
}
BENCHMARK(BM_SaveWaitingForTheDisk)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
