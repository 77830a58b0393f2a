// Captions on a scene of their own: they follow a change of language wherever they stand (shown,
// hidden, copied from a template), and a text set plainly stays as it was set.
#include <gtest/gtest.h>

#include "engine/Scene.h"
#include "engine/Transform.h"
#include "engine/ui/Text.h"

#include "support/EngineFixture.h"
#include "ui/LocalizedText.h"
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

}  // namespace
}  // namespace lightfoot
