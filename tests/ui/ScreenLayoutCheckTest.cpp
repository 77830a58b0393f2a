// Every screen of the real game scene, over the installed content, laid out at four shapes of
// window (a 9:16 phone, a 9:19.5 phone, a 3:4 tablet and a 16:9 landscape window), with its
// texts measured from the fonts: no text overlaps another element or leaves its box. The same
// walk runs in every language of the game and in the pseudo-language.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "engine/StoredSettings.h"
#include "engine/render/Screen.h"
#include "engine/ui/Fonts.h"
#include "engine/ui/LayoutCheck.h"
#include "engine/ui/Text.h"

#include "app/GameScene.h"
#include "content/ContentLoader.h"
#include "core/GameManager.h"
#include "objects/GameComponents.h"
#include "save/GameData.h"
#include "services/Advertisement.h"
#include "services/ServicesHarness.h"
#include "systems/Startup.h"
#include "ui/InitialScreen.h"
#include "ui/SettingsScreen.h"
#include "ui/SkinsListItem.h"
#include "ui/SkinsScreen.h"
#include "ui/StartScreen.h"
#include "ui/UIManager.h"
#include "ui/UIScreen.h"
#include "util/Strings.h"

namespace lightfoot {
namespace {

struct Shape {
  int width, height;
};
constexpr Shape kShapes[] = {{540, 960}, {1080, 2340}, {768, 1024}, {1280, 720}};

class ScreenLayoutCheckTest : public testsupport::ServicesFixture {
 protected:
  void SetUp() override {
    Advertisement::Shutdown();
    engine::ComponentRegistry registry;
    RegisterGameComponents(registry);
    config = LoadContent(LF_DATA_DIR, Engine().Templates(), registry);
    FirebaseManager::Configure(ServiceSettings{}, dataDir_.Path().string(), "test", false);
    scene = BuildGameScene(Engine(), config, "");
    engine::StoredSettings& stored = engine::CurrentSettings();
    stored.SetInt("prefsVersion", scene.gameData->prefsVersion);
    stored.SetInt("terms", 1);
    stored.SetInt("consent", 1);
    ASSERT_TRUE(StepUntil([this] { return scene.startup->IsStarted(); }));
    Step();
    scene.gameData->Progress().completeTutorial = true;
    scene.gameManager->SetMoney(348);
  }
  void TearDown() override {
    Strings::Use(Strings::English, "");
    engine::Screen::SetSize(1080, 1920);
    Advertisement::Shutdown();
  }

  static std::string Findings(const engine::LayoutCheck& check, const std::string& where) {
    const std::string lines = engine::LayoutCheck::Describe(check.Run());
    return lines.empty() ? std::string() : where + ":\n" + lines;
  }

  // Every screen at every shape; the findings, one line each, named by screen and shape.
  std::string Walk(const engine::LayoutCheck& check) {
    std::string found;
    for (const Shape& shape : kShapes) {
      engine::Screen::SetSize(shape.width, shape.height);
      for (const engine::Handle<UIScreen>& handle : scene.ui->screens) {
        UIScreen* screen = handle.Get();
        if (!screen) continue;
        scene.ui->ShowScreen(screen);
        StepSeconds(0.4f);
        const std::string where = std::string(screen->ScreenName()) + " at " +
                                  std::to_string(shape.width) + "x" + std::to_string(shape.height);
        found += Findings(check, where);
        // The states that show more: the start screen's settings panel open, how to play, the
        // list of languages, a locked skin chosen with too few coins for it.
        if (auto* start = dynamic_cast<StartScreen*>(screen)) {
          start->ShowSettings(true);
          Step();
          found += Findings(check, where + ", settings open");
          start->ShowSettings(false);
        }
        if (auto* initial = dynamic_cast<InitialScreen*>(screen)) {
          initial->Play();  // the first press shows how to play
          Step();
          found += Findings(check, where + ", how to play");
        }
        if (auto* settings = dynamic_cast<SettingsScreen*>(screen)) {
          settings->ShowLanguages(true);
          Step();
          found += Findings(check, where + ", languages open");
          settings->ShowLanguages(false);
        }
        if (auto* skins = dynamic_cast<SkinsScreen*>(screen)) {
          for (const auto& item : skins->skinsItems) {
            if (item && !scene.gameManager->IsSkinUnlocked(item->Skin()->id)) {
              skins->OnItemClick(item.Get());
              break;
            }
          }
          StepSeconds(0.2f);
          found += Findings(check, where + ", a locked skin chosen");
        }
      }
    }
    return found;
  }

  Configuration config;
  GameScene scene;
};

TEST_F(ScreenLayoutCheckTest, NoTextOverlapsOrLeavesItsBoxOnAnyScreenAtFourShapes) {
  ASSERT_NE(engine::Fonts::Of(engine::Text::Face::Display), nullptr);
  EXPECT_EQ(Walk(engine::LayoutCheck{}), "");
}

// Every language of the game, and the pseudo-language (every caption accented and 40 % longer),
// on every screen at every shape: each caption is looked up (none missing from English) and fits.
TEST_F(ScreenLayoutCheckTest, EveryLanguageFitsOnEveryScreenAtFourShapes) {
  std::vector<std::string> codes{std::string(Strings::Pseudo)};
  for (const Strings::Language& language : Strings::Languages) {
    if (language.code != Strings::English) codes.emplace_back(language.code);
  }
  for (const std::string& code : codes) {
    engine::LogCapture log;
    Strings::Use(code, LF_DATA_DIR);
    ASSERT_EQ(Strings::LanguageInUse(), code);
    EXPECT_EQ(Walk(engine::LayoutCheck{}), "") << code;
    EXPECT_FALSE(log.ContainsSubstring("No caption")) << code;
    // The string tables' own warnings only: the scene's remote-values worker may log its own
    // warning at any moment of the walk.
    for (const engine::LogCapture::Line& line : log.Lines()) {
      EXPECT_FALSE(line.level == engine::LogLevel::Warning && line.text.starts_with("Language "))
          << line.text;
    }
  }
  Strings::Use(Strings::English, LF_DATA_DIR);
}

}  // namespace
}  // namespace lightfoot
