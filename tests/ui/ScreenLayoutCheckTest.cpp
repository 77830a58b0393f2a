// Every screen of the real game scene, over the installed content, laid out at four shapes of
// window (a 9:16 phone, a 9:19.5 phone, a 3:4 tablet and a 16:9 landscape window), with its
// texts measured from the fonts: no text overlaps another element or leaves its box. The same
// walk runs with every caption 40 % longer, as a longer language would make them.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ComponentRegistry.h"
#include "engine/StoredSettings.h"
#include "engine/render/Screen.h"
#include "engine/ui/Font.h"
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
#include "ui/SkinsListItem.h"
#include "ui/SkinsScreen.h"
#include "ui/StartScreen.h"
#include "ui/UIManager.h"
#include "ui/UIScreen.h"

namespace lightfoot {
namespace {

struct Shape {
  int width, height;
};
constexpr Shape kShapes[] = {{540, 960}, {1080, 2340}, {768, 1024}, {1280, 720}};

// A caption as a language 40 % longer would write it: each word lengthened by repeating its
// letters, numbers, icons and placeholders kept.
std::string Longer(const std::string& caption) {
  std::string out;
  std::u32string word;
  const auto flush = [&] {
    if (word.empty()) return;
    std::u32string longer = word;
    const size_t extra = (word.size() * 2 + 4) / 5;  // 40 %, rounded up
    for (size_t i = 0; i < extra; ++i) longer.push_back(word[i % word.size()]);
    for (char32_t c : longer) {
      // UTF-8 of each code point (the captions are Latin letters).
      if (c < 0x80) {
        out.push_back(static_cast<char>(c));
      } else {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
      }
    }
    word.clear();
  };
  const std::vector<std::uint32_t> codePoints = engine::Font::Decode(caption);
  std::string rest;
  for (size_t i = 0; i < codePoints.size(); ++i) {
    const std::uint32_t c = codePoints[i];
    const bool letter =
        (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 0xC0 && c < 0x250);
    if (letter) {
      word.push_back(static_cast<char32_t>(c));
      continue;
    }
    flush();
    // Anything else (spaces, digits, icons, punctuation) is copied as it came.
    const std::vector<std::uint32_t> one{c};
    std::string encoded;
    if (c < 0x80) {
      encoded.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      encoded = {static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F))};
    } else {
      encoded = {static_cast<char>(0xE0 | (c >> 12)), static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
                 static_cast<char>(0x80 | (c & 0x3F))};
    }
    out += encoded;
  }
  flush();
  return out;
}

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
        // The states that show more: the start screen's settings panel open, a locked skin
        // chosen with too few coins for it.
        if (auto* start = dynamic_cast<StartScreen*>(screen)) {
          start->ShowSettings(true);
          Step();
          found += Findings(check, where + ", settings open");
          start->ShowSettings(false);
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

TEST_F(ScreenLayoutCheckTest, CaptionsFortyPercentLongerStillFit) {
  EXPECT_EQ(Longer("TAP TO PLAY"), "TAPTA TOT PLAYPL");
  EXPECT_EQ(Longer("for 1500"), "forfo 1500");
  engine::LayoutCheck check;
  check.caption = [](const engine::Text& text) { return Longer(text.text); };
  EXPECT_EQ(Walk(check), "");
}

}  // namespace
}  // namespace lightfoot
