// lightfoot-icon: draws the game's square icon (256 x 256 unless asked) into a PNG file at build
// time. It draws the
// icon's shapes (IconShapes) with the game's own OpenGL renderer in a hidden window, as flat
// unlit panels facing the camera, and reads the frame back; where no window can be had at all (no
// display, no Xvfb) it draws the same shapes on the CPU. It says which on its one line of output.
//   lightfoot-icon OUT.png [--size PIXELS] [--cpu]
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>
#include <fmt/format.h>
#include <glm/trigonometric.hpp>
#include <stb/stb_image_write.h>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/sdl/DesktopBackend.h"
#include "engine/ui/ReferenceFrame.h"

#include "app/icon/IconShapes.h"

// In sanitizer builds: the system's GL and D-Bus libraries keep allocations to the end, which the
// leak checker would report as the build step's failure.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

namespace {

constexpr int DefaultSize = 256;
constexpr int MinSize = 16;
constexpr int MaxSize = 1024;
constexpr float Distance = 10.f;  // from the camera to the panels

// The window's 3D view is the game's portrait letter box, so the window is as tall as that box
// is for the icon's width, and the icon is the square in the middle of it.
int WindowHeight(int size) { return size * 16 / 9 + 1; }

struct Box {
  int x = 0, y = 0, width = 0, height = 0;  // pixels, origin bottom-left
};

// Where the renderer draws the 3D view in a window of this size (as GlRenderer places it).
Box LetterBox(int width, int height) {
  const auto frame =
      engine::ReferenceFrame::For({static_cast<float>(width), static_cast<float>(height)});
  const glm::vec2 size = frame.WindowSizeOfReference();
  return {static_cast<int>(std::lround(frame.offset.x)),
          static_cast<int>(std::lround(frame.offset.y)), static_cast<int>(std::lround(size.x)),
          static_cast<int>(std::lround(size.y))};
}

// A camera at the origin looking along +z, and one thin unlit box per shape facing it, placed
// so that the unit square of the shapes covers the icon's pixels (`icon`) of the view `box`;
// each later shape sits a little nearer and is shrunk to cover the same pixels.
void BuildIconScene(engine::Engine& engine, const Box& box, const Box& icon) {
  engine::Scene& scene = engine.GetScene();
  auto* camera = scene.CreateObject("Camera")->AddComponent<engine::Camera>();
  camera->fieldOfView = 60.f;
  camera->backgroundColor = lightfoot::IconShapes().front().color;
  const float half = Distance * std::tan(glm::radians(camera->fieldOfView * 0.5f));
  const float worldPerPixel = 2.f * half / static_cast<float>(box.height);
  const glm::vec2 centre{static_cast<float>(box.x) + static_cast<float>(box.width) * 0.5f,
                         static_cast<float>(box.y) + static_cast<float>(box.height) * 0.5f};
  auto toWorld = [&](glm::vec2 unit) {
    const glm::vec2 pixel{static_cast<float>(icon.x) + unit.x * static_cast<float>(icon.width),
                          static_cast<float>(icon.y) + unit.y * static_cast<float>(icon.height)};
    return (pixel - centre) * worldPerPixel;
  };
  int order = 0;
  for (const lightfoot::IconShape& shape : lightfoot::IconShapes()) {
    const float z = Distance - 0.001f * static_cast<float>(order++);
    const float shrink = z / Distance;
    const glm::vec2 low = toWorld(shape.min) * shrink;
    const glm::vec2 high = toWorld(shape.max) * shrink;
    engine::SceneObject* panel = scene.CreateObject(fmt::format("Shape{0}", order));
    // The game's world is left-handed: looking along +z, +x is right and +y up.
    panel->GetTransform().SetPosition({(low.x + high.x) * 0.5f, (low.y + high.y) * 0.5f, z});
    panel->GetTransform().localScale = {high.x - low.x, high.y - low.y, 0.0001f};
    auto* renderer = panel->AddComponent<engine::MeshRenderer>();
    renderer->mesh = engine::MeshKind::Box;
    renderer->material.kind =
        shape.color.a < 1.f ? engine::MaterialKind::Transparent : engine::MaterialKind::Unlit;
    renderer->material.color = shape.color;
  }
}

bool WritePng(const std::string& out, int size, const std::vector<std::uint8_t>& topDownRgba) {
  return stbi_write_png(out.c_str(), size, size, 4, topDownRgba.data(), size * 4) != 0;
}

bool DrawWithRenderer(const std::string& out, int size, std::string& why) {
  engine::EngineSettings settings;
  engine::Engine engine(settings);
  engine::DesktopOptions options;
  options.width = size;
  options.height = WindowHeight(size);
  options.hidden = true;
  options.audio = false;
  options.vsync = false;
  options.limitFrameRate = false;
  options.keepLastFrame = true;
  options.title = "Lightfoot icon";
  std::unique_ptr<engine::DesktopBackend> window = engine::CreateDesktopBackend(options);
  if (!window) {
    why = "no window could be opened";
    return false;
  }
  int width = 0;
  int height = 0;
  window->DrawableSize(width, height);
  const Box box = LetterBox(width, height);
  if (box.width < size || box.height < size) {
    why = fmt::format("the window is only {0} x {1} pixels", width, height);
    return false;
  }
  const Box icon{box.x + (box.width - size) / 2, box.y + (box.height - size) / 2, size, size};
  BuildIconScene(engine, box, icon);
  engine.Run(*window, 2);
  std::vector<std::uint8_t> frame = window->LastFramePixels(width, height);
  engine.Shutdown();
  if (frame.size() < static_cast<std::size_t>(width) * height * 4) {
    why = "the frame could not be read back";
    return false;
  }
  // Rows come bottom to top; the PNG wants the icon's rows top to bottom.
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(size) * size * 4);
  for (int row = 0; row < size; ++row) {
    const int source = icon.y + size - 1 - row;
    std::copy_n(&frame[(static_cast<std::size_t>(source) * width + icon.x) * 4], size * 4,
                &pixels[static_cast<std::size_t>(row) * size * 4]);
  }
  for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
  return WritePng(out, size, pixels);
}

}  // namespace

// Run by the build: an exception stops it with the exception's message, which fails the step.
int main(int argc, char** argv) {  // NOLINT(bugprone-exception-escape)
  std::string out;
  bool cpu = false;
  int size = DefaultSize;
  CLI::App cli{"Draws the game's square icon into a PNG file."};
  cli.add_option("out", out, "The PNG file to write")->required();
  cli.add_option("--size", size, "Width and height in pixels")
      ->capture_default_str()
      ->check(CLI::Range(MinSize, MaxSize));
  cli.add_flag("--cpu", cpu, "Draw on the CPU, without a window");
  CLI11_PARSE(cli, argc, argv);

  // The renderer's own lines (the window, warnings) stay out of the build's output.
  const auto sink = engine::Log::AddSink([](engine::LogLevel level, std::string_view line) {
    if (level == engine::LogLevel::Error) fmt::print(stderr, "lightfoot-icon: {0}\n", line);
  });
  std::string why = "asked to";
  if (!cpu && DrawWithRenderer(out, size, why)) {
    fmt::print("lightfoot-icon: {0} drawn by the game's OpenGL renderer\n", out);
    return 0;
  }
  engine::Log::RemoveSink(sink);
  if (!WritePng(out, size, lightfoot::DrawIconOnCpu(size))) {
    fmt::print(stderr, "lightfoot-icon: cannot write {0}\n", out);
    return 1;
  }
  fmt::print("lightfoot-icon: {0} drawn on the CPU ({1})\n", out, why);
  return 0;
}
