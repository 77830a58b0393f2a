#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Backend.h"

namespace engine {

// Options of the desktop backend (an SDL2 window with an OpenGL 3.3 renderer and SDL audio).
// This header includes no SDL or OpenGL, so the program's entry may use it freely.
struct DesktopOptions {
  int width = 540;  // window size in screen coordinates; portrait by default
  int height = 960;
  bool fullscreen = false;     // desktop-sized fullscreen; F11 toggles at run time
  bool hidden = false;         // no visible window; may then draw with no display at all
  bool audio = true;           // false: no audio device at all
  bool vsync = true;           // swap with the display's refresh when the driver allows
  bool limitFrameRate = true;  // without vsync, sleep to the target frame rate (60 by default)
  bool keepLastFrame = false;  // read every frame back, for LastFramePixels (slow)
  // false: the window only shows the game (a bot or a replay plays); the player's pointer, keys,
  // pad, focus and minimising are dropped, so they cannot change the run.
  bool playerInput = true;
  std::string title = "Lightfoot";
  // When set, the frame drawn `screenshotFrame` frames after start is written there as PNG.
  std::string screenshotPath;
  int screenshotFrame = 1;
};

// The desktop backend beyond the Backend contract: screenshots and pixel read-back.
class DesktopBackend : public Backend {
 public:
  // Writes the next drawn frame after `frames` more frames (1: the next one) to `path` as PNG.
  virtual void RequestScreenshot(std::string path, int frames = 1) = 0;
  // The pixels of the last frame read back (every frame with keepLastFrame, else the last
  // screenshot), RGBA, rows bottom to top; size in pixels.
  virtual std::vector<std::uint8_t> LastFramePixels(int& width, int& height) = 0;
  // The drawable size in pixels (larger than the window size on high-DPI screens).
  virtual void DrawableSize(int& width, int& height) const = 0;
  // Resizes the window (as a user dragging its border would).
  virtual void ResizeWindow(int width, int height) = 0;
  // Whether an audio device (a real one or SDL's "dummy" driver) is open.
  virtual bool HasAudio() const = 0;
  // Clears the window and presents it, drawing nothing else: the floor under any frame's cost,
  // for benchmarks to compare with.
  virtual void DrawBareFrame() = 0;
};

// Opens the window, the OpenGL context and the audio device. Returns null, after logging the
// reason as an error, when no display or no OpenGL 3.3 context can be had. Use:
//
//   engine::DesktopOptions options;  // fill from the command line
//   std::unique_ptr<engine::Backend> backend = engine::CreateDesktopBackend(options);
//   if (!backend) backend = std::make_unique<engine::HeadlessBackend>();  // or give up
//   engine.Run(*backend);
//
// The library lf_engine_sdl defines LF_HAVE_DESKTOP=1 for its users when SDL2 and epoxy were
// found; without them it is empty and this function is not defined.
std::unique_ptr<DesktopBackend> CreateDesktopBackend(const DesktopOptions& options);

}  // namespace engine
