// Frame time of the desktop renderer on a simple scene: a corridor of 60 lit boxes with a floor,
// red laser lines, and a UI of 400 small images plus a few labels; beside it an empty frame
// (clear and present) as the floor of what a frame can cost on the machine. Run it under a display
// with Mesa's software renderer on two threads, as the frame budget is stated:
//   LP_NUM_THREADS=2 scripts/xvfb-run-tests -- build/release/bench/bench_render
// LF_BENCH_SCREENSHOT=path.png writes one frame of the scene, to look at.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "engine/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/sdl/DesktopBackend.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

void BuildScene(engine::Scene& scene) {
  engine::SceneObject* cameraObject = scene.CreateObject("Camera");
  cameraObject->GetTransform().localPosition = {0, 3, -6};
  cameraObject->GetTransform().SetLocalEulerAngles({15, 0, 0});
  cameraObject->AddComponent<engine::Camera>()->fieldOfView = 60;
  engine::SceneObject* sun = scene.CreateObject("Sun");
  sun->GetTransform().SetLocalEulerAngles({50, 30, 0});
  sun->AddComponent<engine::Light>();
  engine::Engine::Current().GetRenderSettings().fog = true;

  engine::SceneObject* floor = scene.CreateObject("Floor");
  floor->GetTransform().localPosition = {0, 0, 40};
  floor->GetTransform().localScale = {6, 1, 100};
  auto* floorRenderer = floor->AddComponent<engine::MeshRenderer>();
  floorRenderer->mesh = engine::MeshKind::Plane;
  floorRenderer->material.color = {0.25f, 0.25f, 0.3f, 1};
  for (int i = 0; i < 30; ++i) {
    for (float side : {-2.6f, 2.6f}) {
      engine::SceneObject* box = scene.CreateObject("Box");
      box->GetTransform().localPosition = {side, 1.5f, static_cast<float>(i) * 2.5f};
      box->GetTransform().localScale = {0.4f, 3.f, 2.f};
      box->AddComponent<engine::MeshRenderer>()->material.color = {0.35f, 0.45f, 0.7f, 1};
    }
  }
  for (int i = 0; i < 4; ++i) {
    auto* line = scene.CreateObject("Laser")->AddComponent<engine::LineRenderer>();
    const float z = 6.f + static_cast<float>(i) * 8.f;
    line->positions = {{-2.4f, 0.8f, z}, {2.4f, 0.8f, z}};
    line->startWidth = line->endWidth = 0.12f;
    line->SetColors({1, 0.1f, 0.1f, 1}, {1, 0.1f, 0.1f, 1});
  }

  engine::SceneObject* canvas = scene.CreateObject("Canvas");
  canvas->AddComponent<engine::RectTransform>();
  canvas->AddComponent<engine::Canvas>();
  for (int i = 0; i < 400; ++i) {
    engine::SceneObject* icon = scene.CreateObject("Icon", &canvas->GetTransform());
    auto* rect = icon->AddComponent<engine::RectTransform>();
    rect->anchorMin = rect->anchorMax = {0, 0};
    const int column = i % 20, row = i / 20;
    rect->anchoredPosition = {40.f + static_cast<float>(column) * 52.f,
                              60.f + static_cast<float>(row) * 24.f};
    rect->sizeDelta = {44, 18};
    icon->AddComponent<engine::Image>()->color = {1, 1, 1, 0.35f};
  }
  for (int i = 0; i < 3; ++i) {
    engine::SceneObject* label = scene.CreateObject("Label", &canvas->GetTransform());
    auto* rect = label->AddComponent<engine::RectTransform>();
    rect->anchorMin = rect->anchorMax = {0.5f, 1.f};
    rect->anchoredPosition = {0, -100.f - 110.f * static_cast<float>(i)};
    rect->sizeDelta = {1000, 100};
    auto* text = label->AddComponent<engine::Text>();
    text->text = i == 0 ? "MISSION 12" : i == 1 ? "1250 coins" : "Swipe to move";
    text->fontSize = 80;
  }
}

void BM_DrawFrame(benchmark::State& state) {
  const auto data = std::filesystem::temp_directory_path() / "lightfoot-render-bench";
  engine::EngineSettings settings;
  settings.dataPath = data.string();
  engine::Engine engine(settings);
  engine::DesktopOptions options;
  options.width = static_cast<int>(state.range(0));
  options.height = static_cast<int>(state.range(1));
  options.vsync = false;
  options.limitFrameRate = false;
  options.audio = false;
  if (const char* shot = std::getenv("LF_BENCH_SCREENSHOT")) {
    options.screenshotPath = shot;
    options.screenshotFrame = 3;
  }
  std::unique_ptr<engine::DesktopBackend> backend = engine::CreateDesktopBackend(options);
  if (!backend) {
    state.SkipWithError("no display");
    return;
  }
  if (state.range(2) != 0) {
    BuildScene(engine.GetScene());
  } else {
    // Clear and present only: the floor under every drawn frame on this machine.
    engine.GetScene().CreateObject("Camera")->AddComponent<engine::Camera>();
  }
  engine.Run(*backend, 5);  // meshes, font and shaders are made on the first frames
  for (auto _ : state) engine.Run(*backend, 1);
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  int width = 0, height = 0;
  backend->DrawableSize(width, height);
  state.SetLabel(std::to_string(width) + "x" + std::to_string(height));
}

// Arguments: width, height, 1 for the scene or 0 for an empty frame.
BENCHMARK(BM_DrawFrame)
    ->ArgNames({"width", "height", "scene"})
    ->Args({540, 960, 0})
    ->Args({540, 960, 1})
    ->Args({1080, 1920, 0})
    ->Args({1080, 1920, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
