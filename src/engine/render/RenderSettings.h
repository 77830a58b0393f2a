#pragma once

#include "engine/Color.h"

namespace engine {

// Scene-wide drawing settings: ambient light and linear distance fog of lit surfaces. Each
// engine has its own (Engine::GetRenderSettings), so one scene's fog never reaches the next.
struct RenderSettings {
  Color ambientLight{0.35f, 0.35f, 0.4f, 1.f};
  bool fog = false;
  Color fogColor{0.05f, 0.05f, 0.08f, 1.f};
  float fogStart = 20.f;
  float fogEnd = 80.f;
  // The share of the window's pixels (each way) the cameras draw the 3D scene at before it is
  // scaled up to the window; the UI is always drawn at full resolution. 0.5 to 1.
  float renderScale = 1.f;
  // While set, the window keeps the picture it shows: nothing is drawn or presented (a look's
  // hit-stop). The game itself runs on, so this changes nothing it decides.
  bool holdPicture = false;
};

}  // namespace engine
