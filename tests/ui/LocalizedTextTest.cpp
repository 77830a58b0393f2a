// Captions on a scene of their own: they follow a change of language wherever they stand (shown,
// hidden, copied from a template), and a text set plainly stays as it was set.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Notices.h"
#include "engine/Scene.h"
#include "engine/StoredSettings.h"
#include "engine/Transform.h"
#include "engine/ui/Text.h"

#include "support/EngineFixture.h"
#include "ui/LocalizedText.h"
#include "ui/NoticeView.h"
#include "util/StringTable.h"
#include "util/Strings.h"

namespace lightfoot {
namespace {

class LocalizedTextTest : public testsupport::EngineFixture {
 protected:
  ~LocalizedTextTest() override { Strings::Use(Strings::English, ""); }

  engine::Text* MakeText(const char* name, engine::SceneObject* parent = nullptr) {
    return Scene()
        .CreateObject(name, parent ? &parent->GetTransform() : nullptr)
        ->AddComponent<engine::Text>();
  }
};

TEST_F(LocalizedTextTest, CaptionsFollowTheLanguageWhereverTheyStand) {
  engine::Text* mission = MakeText("Mission");
  SetCaption(*mission, Caption("start.mission", 12));
  engine::Text* settings = MakeText("Settings");
  SetCaption(*settings, Caption("common.settings").After("\uF493"));
  engine::Text* city = MakeText("City");
  SetCaption(*city, Caption::Content("CITY"));
  engine::SceneObject* hidden = Scene().CreateObject("Hidden");
  engine::Text* resume = MakeText("Resume", hidden);
  SetCaption(*resume, Caption("pause.resume"));
  hidden->SetActive(false);
  engine::Text* money = MakeText("Money");
  SetCaption(*money, Caption("start.mission", 1));
  SetPlainText(*money, "348");
  Step();
  EXPECT_EQ(mission->text, "MISSION 12");
  EXPECT_EQ(settings->text, "\uF493 SETTINGS");
  EXPECT_EQ(city->text, "CITY");

  Strings::Use("de", LF_DATA_DIR);
  EXPECT_EQ(mission->text, "MISSION 12");
  EXPECT_EQ(settings->text, "\uF493 EINSTELLUNGEN");
  EXPECT_EQ(city->text, "STADT");
  EXPECT_EQ(money->text, "348");
  EXPECT_EQ(resume->text, "RESUME");  // hidden: written when it shows
  hidden->SetActive(true);
  EXPECT_EQ(resume->text, "FORTSETZEN");

  // A copy (a list item from its template) carries the caption and follows on its own.
  engine::SceneObject* copy = Scene().Instantiate(mission->GetObject());
  Step();
  Strings::Use("ru", LF_DATA_DIR);
  EXPECT_EQ(copy->GetComponent<engine::Text>()->text, "МИССИЯ 12");
  EXPECT_EQ(mission->text, "МИССИЯ 12");
  EXPECT_EQ(city->text, "ГОРОД");
}

// A notice about the player's files reads in the player's language; its English is the table's.
TEST_F(LocalizedTextTest, NoticesShowInThePlayersLanguage) {
  engine::Notices::Reset();
  const std::filesystem::path file = dataDir_.Path() / "broken.prefs.json";
  std::ofstream(file) << "{ not json";
  engine::StoredSettings broken(file.string());
  (void)broken.GetInt("any");
  std::vector<engine::Notice> notices = engine::Notices::Take();
  ASSERT_EQ(notices.size(), 1u);
  const engine::Notice& kept = notices.front();
  EXPECT_EQ(kept.key, "notice.settings_kept");
  EXPECT_EQ(FillPlaceholders(Strings::EnglishTable().captions.at(kept.key), kept.args), kept.text);
  EXPECT_EQ(Strings::EnglishTable().captions.at(engine::UnwritableDataFolderNoticeKey),
            engine::UnwritableDataFolderNotice);

  engine::Text* label = MakeText("Notice");
  auto* view = label->GetObject().AddComponent<NoticeView>();
  view->label = label;
  Strings::Use("de", LF_DATA_DIR);
  engine::Notices::Reset();
  engine::Notices::Post(kept);
  engine::Notices::Post("A line of its own");  // no caption: as it is
  Step();
  EXPECT_EQ(label->text, "Deine Einstellungen waren so nicht verwendbar; eine Kopie liegt unter " +
                             kept.args.at(0) + ".\nA line of its own");
  engine::Notices::Reset();
}

}  // namespace
}  // namespace lightfoot
