#pragma once

#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/headless/HeadlessBackend.h"

#include "support/TempDir.h"

namespace testsupport {

// A headless engine with its own temporary data folder, a log capture, and helpers to step
// frames and script the pointer. Frames are 1/60 s unless a test sets another frame time.
class EngineFixture : public ::testing::Test {
 protected:
  EngineFixture() { MakeEngine(); }

  void MakeEngine() {
    engine_.reset();
    engine::EngineSettings settings;
    settings.dataPath = dataDir_.Path().string();
    settings.contentPath = LF_DATA_DIR;
    engine_ = std::make_unique<engine::Engine>(settings);
    // The game's actor tag: the tests' players carry it, as in the game scene.
    engine_->GetPhysics().SetActorTag("Player");
  }

  engine::Engine& Engine() { return *engine_; }
  engine::Scene& Scene() { return engine_->GetScene(); }

  // Runs `frames` frames through the headless backend (scripted events included).
  void Step(int frames = 1) { engine_->Run(backend_, static_cast<std::uint64_t>(frames)); }
  void StepSeconds(float seconds) {
    const int frames = static_cast<int>(std::lround(seconds / backend_.GetFrameTime()));
    Step(frames < 1 ? 1 : frames);
  }
  // The number of the frame that runs next.
  std::uint64_t NextFrame() const { return engine_->GetTime().frameCount + 1; }

  // A press at `from` in the next frame and a release at `to` `framesHeld` frames later.
  void Swipe(glm::vec2 from, glm::vec2 to, int framesHeld = 3) {
    std::uint64_t start = NextFrame();
    backend_.PressAt(start, from);
    backend_.ReleaseAt(start + static_cast<std::uint64_t>(framesHeld), to);
  }

  TempDir dataDir_;
  engine::LogCapture log_;
  engine::HeadlessBackend backend_;
  std::unique_ptr<engine::Engine> engine_;
};

}  // namespace testsupport
