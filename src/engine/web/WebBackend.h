#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/Backend.h"

namespace engine {

// Options of the browser backend: a canvas of the page with a WebGL 2 context for the OpenGL
// renderer (its OpenGL ES 3.0 form), touch, mouse and keyboard from the page, sound through the
// browser's OpenAL (Web Audio), and the browser's frame callback as the frame loop.
struct WebOptions {
  std::string canvas = "#canvas";  // CSS selector of the canvas element
  bool audio = true;
};

class WebBackend : public Backend {
 public:
  // Runs the engine one frame per browser frame callback until the game quits, then calls
  // `finished`. Returns at once: the page keeps calling back after the program's entry returns.
  virtual void RunLoop(Engine& engine, std::function<void()> finished) = 0;
  // Called after each drawn frame (the program's own per-frame checks and log lines).
  virtual void SetAfterFrame(std::function<void()> afterFrame) = 0;
  // Another backend whose events join the page's each frame (a bot's scripted pointer); it must
  // outlive this one, or be unset with nullptr.
  virtual void SetInputScript(Backend* script) = 0;

  // Seconds since the page began to load (the browser's clock behind performance.now()).
  static double SecondsSinceNavigation();
  // The share of the loading bar, 0 to 1, that the page's own bar filled while the game
  // downloaded (Module.loadingBarShare); 0 when the page draws none.
  static float PageLoadingBarShare();
  // The value of `name` in the page address's query ("?bot=1"), "" when it has none.
  static std::string PageQuery(const char* name);
  // Logs the frame times since the last call ("Frame times (browser): ..." frame to frame, and
  // "Frame work (browser): ..." for the engine's frame and the drawing alone) and counts afresh.
  // The page (or a person at the browser's console) calls it as Module._lightfoot_frame_report().
  static void LogFrameTimes();
  // The browser's language for the page ("de-DE", navigator.language); empty when it has none.
  static std::string BrowserLanguage();
  // The page address's fragment ("#challenge=..."; at most 256 bytes of it), and the address
  // without its query and fragment (a link to the page).
  static std::string PageFragment();
  static std::string PageAddress();
};

// Opens the WebGL 2 context on the canvas and the sound device. Returns null, after logging the
// reason as an error, when the browser has no WebGL 2.
std::unique_ptr<WebBackend> CreateWebBackend(const WebOptions& options);

}  // namespace engine
