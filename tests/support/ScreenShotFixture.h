#pragma once

#include <algorithm>
#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Color.h"
#include "engine/Engine.h"
#include "engine/StoredSettings.h"
#include "engine/render/Screen.h"
#include "engine/sdl/DesktopBackend.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ReferenceFrame.h"

#include "app/GameScene.h"
#include "content/Configuration.h"
#include "core/GameManager.h"
#include "save/GameData.h"
#include "services/Advertisement.h"
#include "services/ServicesHarness.h"
#include "systems/Startup.h"
#include "ui/UIManager.h"

namespace testsupport {

// Screenshots of the real game scene's screens, drawn by the desktop backend in a 540 x 960
// window (under scripts/xvfb-run-tests; skipped without a display). The game runs on the
// headless steps of EngineFixture; Draw() draws frames through the window and reads them back.
// Checks look at pixels of known colours at known places of the screens' widgets:
//   ShowScreen<StartScreen>();  Draw();
//   EXPECT_TRUE(Near(PixelAt(*coinImage), {255, 199, 51}));
struct Pixel {
  int r = 0, g = 0, b = 0;
};
inline std::ostream& operator<<(std::ostream& out, const Pixel& pixel) {
  return out << "(" << pixel.r << ", " << pixel.g << ", " << pixel.b << ")";
}

// The screens' colours as 8-bit values, written out so that a changed palette shows.
namespace layoutpixel {
constexpr Pixel Accent{43, 196, 106};
constexpr Pixel Warm{255, 200, 61};
constexpr Pixel Quiet{74, 85, 137};
constexpr Pixel Panel{38, 50, 110};
}  // namespace layoutpixel

class ScreenShotFixture : public ServicesFixture {
 protected:
  void SetUp() override {
    engine::DesktopOptions options;
    options.width = 540;
    options.height = 960;
    options.keepLastFrame = true;
    options.audio = false;
    options.vsync = false;
    options.limitFrameRate = false;
    window_ = engine::CreateDesktopBackend(options);
    if (!window_) GTEST_SKIP() << "no display or no OpenGL 3.3 (run under scripts/xvfb-run-tests)";
    lightfoot::Advertisement::Shutdown();
  }
  void TearDown() override {
    lightfoot::Advertisement::Shutdown();
    window_.reset();
    engine::Screen::SetSize(1080, 1920);
  }

  // Builds the game scene over `config` with the first-run questions answered and the tutorial
  // done, and runs its start sequence.
  void StartGame(lightfoot::Configuration& config) {
    lightfoot::FirebaseManager::Configure(lightfoot::ServiceSettings{}, dataDir_.Path().string(),
                                          "test", false);
    scene = lightfoot::BuildGameScene(Engine(), config, "");
    engine::StoredSettings& stored = engine::CurrentSettings();
    stored.SetInt("prefsVersion", scene.gameData->prefsVersion);
    stored.SetInt("terms", 1);
    stored.SetInt("consent", 1);
    ASSERT_TRUE(StepUntil([this] { return scene.startup->IsStarted(); }));
    Step();
    scene.gameData->Progress().completeTutorial = true;
  }

  // Shows one screen (closing the others) and lets it settle for `seconds` of game time.
  template <typename Screen>
  Screen* ShowScreen(float seconds = 0.2f) {
    scene.ui->ShowScreen<Screen>();
    StepSeconds(seconds);
    return scene.ui->GetScreen<Screen>();
  }

  // Draws `frames` frames in the window and keeps the last one's pixels.
  void Draw(int frames = 2) {
    Engine().Run(*window_, static_cast<std::uint64_t>(frames));
    pixels_ = window_->LastFramePixels(width_, height_);
    frame_ = engine::ReferenceFrame::For({static_cast<float>(width_), static_cast<float>(height_)});
  }
  void SaveShot(const std::string& name) {
    window_->RequestScreenshot((dataDir_.Path() / (name + ".png")).string(), 1);
    Draw(1);
  }

  // The pixel at a point of the 1080 x 1920 reference layout (origin bottom-left).
  Pixel PixelAtReference(glm::vec2 reference) const {
    const glm::vec2 at = frame_.ToWindow(reference);
    const int x = std::clamp(static_cast<int>(at.x), 0, width_ - 1);
    const int y = std::clamp(static_cast<int>(at.y), 0, height_ - 1);
    const size_t i =
        (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4;
    return {pixels_[i], pixels_[i + 1], pixels_[i + 2]};
  }
  // The pixel at a fraction of a widget's rectangle ({0.5, 0.5}: its middle).
  Pixel PixelAt(const engine::Component& widget, glm::vec2 fraction = {0.5f, 0.5f}) const {
    const auto* rect = widget.GetObject().GetComponent<engine::RectTransform>();
    if (!rect) return {};
    const engine::UiRect area = rect->WorldRect();
    return PixelAtReference(area.min + (area.max - area.min) * fraction);
  }
  // A colour of the layouts as the window shows it (8 bits per channel).
  static Pixel Of(engine::Color color) {
    return {static_cast<int>(std::lround(color.r * 255.f)),
            static_cast<int>(std::lround(color.g * 255.f)),
            static_cast<int>(std::lround(color.b * 255.f))};
  }
  static bool Near(Pixel seen, Pixel expected, int tolerance = 8) {
    return std::abs(seen.r - expected.r) <= tolerance &&
           std::abs(seen.g - expected.g) <= tolerance && std::abs(seen.b - expected.b) <= tolerance;
  }

  lightfoot::GameScene scene;

  // The last drawn frame: RGBA, rows bottom to top, Width() x Height() pixels.
  const std::vector<std::uint8_t>& Pixels() const { return pixels_; }
  int Width() const { return width_; }
  int Height() const { return height_; }

 private:
  std::unique_ptr<engine::DesktopBackend> window_;
  std::vector<std::uint8_t> pixels_;
  int width_ = 0, height_ = 0;
  engine::ReferenceFrame frame_;
};

}  // namespace testsupport
