// Every screen of the real game scene and every location's corridor, drawn at 540 x 960 and
// compared with the reference pictures in tests/references/ (kept at half size: 270 x 480, each
// pixel the mean of four): a pixel counts as changed when a channel moves by more than
// kPixelTolerance, and a picture fails when more than kChangedShare of it changed, so a look
// that regresses fails while the renderer's rounding does not. The game runs over the installed
// content from a fixed save with a seeded generator, and time stands still while a picture is
// drawn. Besides each screen as the game's start leaves it, a few states of a game in the city
// (the HUD in play, an ordinary level's end, opened bonus cases) are kept. LF_UPDATE_REFERENCES=1
// (scripts/update-screenshots) writes the pictures instead, with a contact sheet of them all in
// docs/screenshots/.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include "engine/ComponentRegistry.h"
#include "engine/Time.h"
#include "engine/ui/Canvas.h"

#include "content/ContentLoader.h"
#include "core/GameManager.h"
#include "objects/GameComponents.h"
#include "save/GameData.h"
#include "services/AdOverlay.h"
#include "support/ScreenShotFixture.h"
#include "ui/BonusCaseScreen.h"
#include "ui/BonusCellsListItem.h"
#include "ui/GameScreen.h"
#include "ui/LevelCompleteScreen.h"
#include "ui/UIManager.h"
#include "ui/UIScreen.h"
#include "util/Extensions.h"

// The system's OpenGL and D-Bus libraries keep allocations until exit that the leak checker of a
// sanitizer build reports; they are not ours to free, so leak checking is off for this program.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

namespace lightfoot {
namespace {

constexpr int kPixelTolerance = 40;      // of 255, per channel
constexpr double kChangedShare = 0.005;  // of the picture's pixels
const std::filesystem::path kReferences = LF_TEST_FIXTURES "/../references";
const std::filesystem::path kSheet = LF_TEST_FIXTURES "/../../docs/screenshots/contact-sheet.png";

bool Updating() {
  const char* flag = std::getenv("LF_UPDATE_REFERENCES");
  return flag && std::string(flag) == "1";
}

// A picture at half size, RGB, rows top to bottom (as PNG keeps them).
struct Picture {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgb;
};

Picture HalfSize(const std::vector<std::uint8_t>& rgba, int width, int height) {
  Picture half{width / 2, height / 2, {}};
  half.rgb.resize(static_cast<size_t>(half.width) * static_cast<size_t>(half.height) * 3);
  for (int y = 0; y < half.height; ++y) {
    for (int x = 0; x < half.width; ++x) {
      for (int c = 0; c < 3; ++c) {
        int sum = 0;
        for (int dy = 0; dy < 2; ++dy) {
          for (int dx = 0; dx < 2; ++dx) {
            // The window's rows come bottom to top.
            const int row = height - 1 - (2 * y + dy);
            sum += rgba[(static_cast<size_t>(row) * static_cast<size_t>(width) +
                         static_cast<size_t>(2 * x + dx)) *
                            4 +
                        static_cast<size_t>(c)];
          }
        }
        half.rgb[(static_cast<size_t>(y) * static_cast<size_t>(half.width) +
                  static_cast<size_t>(x)) *
                     3 +
                 static_cast<size_t>(c)] = static_cast<std::uint8_t>((sum + 2) / 4);
      }
    }
  }
  return half;
}

bool Load(const std::filesystem::path& path, Picture& picture) {
  int channels = 0;
  unsigned char* data =
      stbi_load(path.string().c_str(), &picture.width, &picture.height, &channels, 3);
  if (!data) return false;
  picture.rgb.assign(data, data + static_cast<size_t>(picture.width) * picture.height * 3);
  stbi_image_free(data);
  return true;
}

// The share of pixels whose colour moved by more than the tolerance.
double ChangedShare(const Picture& seen, const Picture& reference) {
  if (seen.width != reference.width || seen.height != reference.height) return 1.0;
  size_t changed = 0;
  for (size_t i = 0; i < seen.rgb.size(); i += 3) {
    int most = 0;
    for (size_t c = 0; c < 3; ++c)
      most = std::max(most, std::abs(seen.rgb[i + c] - reference.rgb[i + c]));
    if (most > kPixelTolerance) ++changed;
  }
  const size_t pixels = seen.rgb.size() / 3;
  return static_cast<double>(changed) / static_cast<double>(pixels);
}

TEST(ReferenceCompareTest, RoundingPassesAndARealChangeFails) {
  Picture reference{100, 100, std::vector<std::uint8_t>(100 * 100 * 3, 100)};
  Picture seen = reference;
  // Every pixel a little off (the renderer's rounding): nothing counts as changed.
  for (std::uint8_t& channel : seen.rgb) channel = static_cast<std::uint8_t>(channel + 30);
  EXPECT_EQ(ChangedShare(seen, reference), 0.0);
  // A button's worth of pixels in another colour: past the share.
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 10; ++x) seen.rgb[static_cast<size_t>(y * 100 + x) * 3] = 255;
  }
  EXPECT_GT(ChangedShare(seen, reference), kChangedShare);
  // Another size is all changed.
  EXPECT_EQ(ChangedShare(Picture{50, 100, std::vector<std::uint8_t>(50 * 100 * 3)}, reference),
            1.0);
}

class ReferenceShotTest : public testsupport::ScreenShotFixture {
 protected:
  void SetUp() override {
    ScreenShotFixture::SetUp();
    if (IsSkipped()) return;
    Extensions::Seed(1);
    engine::ComponentRegistry registry;
    RegisterGameComponents(registry);
    config = LoadContent(LF_DATA_DIR, Engine().Templates(), registry);
    StartGame(config);
    scene.gameManager->SetMoney(348);
  }

  // Draws the frame as it stands, time held, and checks it against (or writes) its reference.
  void Shoot(const std::string& name) {
    engine::Time::SetHeld(true);
    Step();
    Draw();
    engine::Time::SetHeld(false);
    const Picture seen = HalfSize(Pixels(), Width(), Height());
    const std::filesystem::path file = kReferences / (name + ".png");
    shots_.push_back(seen);
    names_.push_back(name);
    if (Updating()) {
      std::filesystem::create_directories(kReferences);
      stbi_write_png(file.string().c_str(), seen.width, seen.height, 3, seen.rgb.data(),
                     seen.width * 3);
      return;
    }
    Picture reference;
    ASSERT_TRUE(Load(file, reference))
        << "no reference " << file << " (run scripts/update-screenshots)";
    const double share = ChangedShare(seen, reference);
    EXPECT_LE(share, kChangedShare) << name << ": " << share * 100.0 << " % of the picture changed";
    if (share > kChangedShare) {
      const std::filesystem::path out = dataDir_.Path() / (name + ".seen.png");
      stbi_write_png(out.string().c_str(), seen.width, seen.height, 3, seen.rgb.data(),
                     seen.width * 3);
      std::filesystem::copy_file(out, std::filesystem::temp_directory_path() / (name + ".seen.png"),
                                 std::filesystem::copy_options::overwrite_existing);
    }
  }

  // Every picture of the run side by side, six to a row, for the docs.
  void WriteSheet() const {
    if (!Updating() || shots_.empty()) return;
    constexpr int kColumns = 6, kGap = 8;
    const int w = shots_.front().width, h = shots_.front().height;
    const int rows = (static_cast<int>(shots_.size()) + kColumns - 1) / kColumns;
    const int width = kColumns * w + (kColumns + 1) * kGap, height = rows * h + (rows + 1) * kGap;
    std::vector<std::uint8_t> sheet(static_cast<size_t>(width) * height * 3, 24);
    for (size_t i = 0; i < shots_.size(); ++i) {
      const int x0 = kGap + static_cast<int>(i % kColumns) * (w + kGap);
      const int y0 = kGap + static_cast<int>(i / kColumns) * (h + kGap);
      for (int y = 0; y < h; ++y) {
        std::copy_n(&shots_[i].rgb[static_cast<size_t>(y) * w * 3], static_cast<size_t>(w) * 3,
                    &sheet[(static_cast<size_t>(y0 + y) * width + static_cast<size_t>(x0)) * 3]);
      }
    }
    std::filesystem::create_directories(kSheet.parent_path());
    stbi_write_png(kSheet.string().c_str(), width, height, 3, sheet.data(), width * 3);
    // What each picture is, in the sheet's order.
    std::ofstream legend(kSheet.parent_path() / "contact-sheet.txt");
    for (size_t i = 0; i < names_.size(); ++i) {
      legend << "row " << i / kColumns + 1 << ", column " << i % kColumns + 1 << ": " << names_[i]
             << "\n";
    }
  }

  // The screens as a game in the city leaves them: the HUD with a hint, keys and progress, the
  // level complete screen of an ordinary level, the bonus cases with one opened.
  void ShootStatesInPlay() {
    scene.gameManager->SetLocation(&config.locations[1]);
    scene.gameManager->SetLevel(1);
    scene.gameManager->Play();
    Step();
    // Held, so the run stands still at its start while the HUD shows what it may show.
    engine::Time::SetHeld(true);
    auto* hud = scene.ui->GetScreen<GameScreen>();
    hud->UpdateProgressBar(3);
    hud->UpdateKeysCount(1);
    hud->ShowTutorial(SwipeDirection::UpRight, "Jump over the laser");
    StepSeconds(0.5f);
    Shoot("state-hud");
    engine::Time::SetHeld(false);
    hud->CloseTutorial();

    scene.ui->GetScreen<LevelCompleteScreen>()->SetLevelReward(40);
    scene.gameManager->Test();  // won at once, without the walk to the elevator
    StepSeconds(2.5f);          // the skin progress has filled and the clue word has settled
    Shoot("state-level-complete");

    scene.gameManager->OpenBonusGame();
    scene.gameManager->OpenBonusCases();
    StepSeconds(0.5f);
    auto* cases = scene.ui->GetScreen<BonusCaseScreen>();
    ASSERT_FALSE(cases->cells.empty());
    cases->cells[4]->Click();
    StepSeconds(1.f);
    Shoot("state-bonus-case-opened");
  }

  Configuration config;
  std::vector<Picture> shots_;
  std::vector<std::string> names_;
};

TEST_F(ReferenceShotTest, EveryScreenAndEveryLocationLooksAsItsReference) {
  // The screens, each alone in the state the game's start leaves it in.
  for (const engine::Handle<UIScreen>& handle : scene.ui->screens) {
    UIScreen* screen = handle.Get();
    if (!screen) continue;
    scene.ui->ShowScreen(screen);
    StepSeconds(1.f);  // in and settled: the review's stars have landed
    Shoot(std::string("screen-") + std::string(screen->ScreenName()));
  }
  ShootStatesInPlay();
  // The test advertisements the game draws, over the start screen: what a player reads there.
  scene.gameManager->ShowStartScreen();
  StepSeconds(0.5f);
  AdOverlay* overlay = Scene().FindFirst<AdOverlay>();
  ASSERT_NE(overlay, nullptr);
  for (const bool rewarded : {false, true}) {
    overlay->Open(rewarded ? "Reward_ClaimX" : "Interstitial_lvl", rewarded, 5.f, [](bool) {});
    StepSeconds(0.5f);
    Shoot(rewarded ? "advertisement-rewarded" : "advertisement");
    overlay->Close();
    Step();
  }
  // Each location's corridor from the game camera at the start of its first level, no screen
  // over it.
  for (Configuration::Location& location : config.locations) {
    scene.gameManager->SetLocation(&location);
    scene.gameManager->SetLevel(0);
    scene.gameManager->ShowStartScreen();
    StepSeconds(0.5f);
    std::vector<engine::Canvas*> hidden;
    for (engine::Canvas* canvas : engine::Canvas::InDrawOrder()) {
      canvas->SetEnabled(false);
      hidden.push_back(canvas);
    }
    Shoot("location-" + location.id);
    for (engine::Canvas* canvas : hidden) canvas->SetEnabled(true);
  }
  WriteSheet();
}

}  // namespace
}  // namespace lightfoot
