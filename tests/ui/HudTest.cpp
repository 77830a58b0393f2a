// The small display pieces shared by the screens: the coin counter, the add-money pop-up, the
// roadmap bar, the clue-word letter and the clue renderer, the finger trail and the debug
// overlay, each on a scene of its own in the headless backend.
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/animation/Animation.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include "support/EngineFixture.h"
#include "ui/AddMoneyView.h"
#include "ui/CUITrail.h"
#include "ui/ClueRenderer.h"
#include "ui/ClueWordLetter.h"
#include "ui/CoinsCounter.h"
#include "ui/RoadmapItem.h"

namespace lightfoot {
namespace {

class HudTest : public testsupport::EngineFixture {
 protected:
  engine::Text* MakeText(const char* name) {
    return Scene().CreateObject(name)->AddComponent<engine::Text>();
  }
};

TEST_F(HudTest, TheCoinCounterCountsInWholeNumbersRaisedInBothDirections) {
  engine::Text* text = MakeText("Money");
  auto* counter = text->GetObject().AddComponent<CoinsCounter>();
  counter->counterText = text;
  backend_.SetFrameTime(0.25f);
  struct Case {
    int from, to;
    std::vector<std::string> shown;  // after each frame of 0.25 s
  };
  for (const Case& c :
       {Case{100, 50, {"88", "75", "63", "50", "50"}}, Case{0, 10, {"3", "5", "8", "10", "10"}}}) {
    counter->CountTo(c.from, c.to, 1.f);
    std::vector<std::string> shown;
    for (size_t i = 0; i < c.shown.size(); ++i) {
      Step();
      shown.push_back(text->text);
    }
    EXPECT_EQ(shown, c.shown) << c.from << " to " << c.to;
    EXPECT_FALSE(counter->count);
  }
  // From the number on show, or from 0 when the text is no number; equal values show at once.
  text->text = "coins";
  counter->UpdateCounter(8);
  Step();
  EXPECT_EQ(text->text, "2");
  counter->SetCounter(40);
  counter->UpdateCounter(40);
  EXPECT_FALSE(counter->count);
  counter->UpdateCounter(7, 7);
  EXPECT_EQ(text->text, "7");
  EXPECT_FALSE(counter->count);
}

TEST_F(HudTest, TheAddMoneyPopUpShowsTheGainForAboutASecondAndRestartsOnANewGain) {
  engine::SceneObject* object = Scene().CreateObject("AddMoneyView");
  auto* animation = object->AddComponent<engine::Animation>();
  animation->AddClip({"Pop", 0.5f});
  animation->clip = "Pop";
  auto* view = object->AddComponent<AddMoneyView>();
  view->text = MakeText("Amount");
  Step();
  EXPECT_FALSE(object->ActiveSelf()) << "hidden until money grows";
  view->AddMoney(25);
  EXPECT_EQ(view->text->text, "+25");
  EXPECT_TRUE(object->ActiveSelf());
  EXPECT_TRUE(animation->IsPlaying());
  StepSeconds(0.6f);
  view->AddMoney(5);  // restarts the second
  StepSeconds(0.6f);
  EXPECT_TRUE(object->ActiveSelf());
  EXPECT_EQ(view->text->text, "+5");
  StepSeconds(0.5f);
  EXPECT_FALSE(object->ActiveSelf());
  EXPECT_FALSE(view->addMoney);
}

TEST_F(HudTest, ARoadmapBarShowsItsIconOnlyWhenThereIsOneAndFlashesOnRequest) {
  engine::SceneObject* object = Scene().CreateObject("Bar");
  auto* item = object->AddComponent<RoadmapItem>();
  item->image = object->AddComponent<engine::Image>();
  item->rectTransform = object->AddComponent<engine::RectTransform>();
  item->rectTransform->sizeDelta = {44.f, 10.f};
  item->eventImage =
      Scene().CreateObject("Icon", &object->GetTransform())->AddComponent<engine::Image>();
  auto* flashing = object->AddComponent<engine::Animation>();
  flashing->AddClip({"Flashing", 1.f, true});
  item->flashing = flashing;
  Step();
  item->Set(true, engine::Color{1.f, 0.f, 0.f, 1.f}, 30.f, {"Icons/Camera"}, true);
  EXPECT_TRUE(item->IsGiftLevel());
  EXPECT_EQ(item->image->color.r, 1.f);
  EXPECT_EQ(item->rectTransform->sizeDelta, (glm::vec2{44.f, 30.f})) << "the width is kept";
  EXPECT_TRUE(item->eventImage->IsEnabled());
  EXPECT_EQ(item->eventImage->picture.path, "Icons/Camera");
  EXPECT_TRUE(flashing->IsPlaying());
  item->Set(false, engine::Color{0.f, 1.f, 0.f, 1.f}, 20.f, {}, false);
  EXPECT_FALSE(item->eventImage->IsEnabled());
  EXPECT_FALSE(flashing->IsPlaying());
}

TEST_F(HudTest, AShuffledLetterShowsRandomCapitalsForASecondThenItsOwnAndOnlyOnce) {
  auto* letter = Scene().CreateObject("Letter")->AddComponent<ClueWordLetter>();
  letter->symbol = MakeText("Symbol");
  letter->background = Scene().CreateObject("Background")->AddComponent<engine::Image>();
  letter->Set(" ");
  EXPECT_FALSE(letter->background->IsEnabled()) << "a space has no background";
  letter->Set("K");
  EXPECT_TRUE(letter->background->IsEnabled());
  letter->shuffle = true;
  std::vector<std::string> seen;
  for (int frame = 0; frame < 57; ++frame) {  // 0.95 s
    Step();
    seen.push_back(letter->symbol->text);
  }
  EXPECT_TRUE(letter->shuffle);
  int changes = 0;
  for (size_t i = 1; i < seen.size(); ++i) changes += seen[i] != seen[i - 1] ? 1 : 0;
  EXPECT_GE(changes, 5) << "random letters, at most one per 0.05 s";
  EXPECT_LE(changes, 19);
  StepSeconds(0.1f);
  EXPECT_FALSE(letter->shuffle);
  EXPECT_EQ(letter->symbol->text, "K");
  // The shuffle time is never reset: a second shuffle ends in its first frame.
  letter->Shuffle();
  Step();
  EXPECT_FALSE(letter->shuffle);
  EXPECT_EQ(letter->symbol->text, "K");
}

TEST_F(HudTest, ClueRendererAssemblesPiecesAQuarterSecondApartThenAnimatesTheWhole) {
  // A clue template: the whole clue's animation, its first child holding three pieces.
  engine::SceneObject* clue = Scene().CreateObject("Clue");
  clue->AddComponent<engine::Animation>()->AddClip({"Whole", 1.f});
  engine::SceneObject* pieces = Scene().CreateObject("Pieces", &clue->GetTransform());
  for (int i = 0; i < 3; ++i) {
    engine::SceneObject* piece = Scene().CreateObject("Piece", &pieces->GetTransform());
    piece->GetTransform().localPosition = {static_cast<float>(i), 1.f, 0.f};
    piece->AddComponent<engine::Animation>()->AddClip({"ClueCombined", 5.f});
  }
  clue->SetActive(false);
  auto* renderer = Scene().CreateObject("Renderer")->AddComponent<ClueRenderer>();
  Step();
  renderer->Show(clue);
  ASSERT_EQ(renderer->animations.size(), 3u);
  std::vector<int> appearedAtFrame(3, -1);
  int wholeAtFrame = -1;
  for (int frame = 1; frame <= 90; ++frame) {
    Step();
    for (size_t i = 0; i < 3; ++i) {
      if (appearedAtFrame[i] < 0 && renderer->animations[i]->IsPlaying())
        appearedAtFrame[i] = frame;
    }
    if (wholeAtFrame < 0 && renderer->anim->IsPlaying()) wholeAtFrame = frame;
  }
  // 0.25, 0.5 and 0.75 s, and the whole at 1.25 s, in frames of 1/60 s.
  EXPECT_EQ(appearedAtFrame, (std::vector<int>{15, 30, 45}));
  EXPECT_EQ(wholeAtFrame, 75);
  EXPECT_EQ(renderer->animations[0]->GetTransform().localScale, glm::vec3(0.f));

  // One piece alone sits at the centre; the others are hidden.
  renderer->Show(clue, 2);
  ASSERT_EQ(renderer->animations.size(), 1u);
  EXPECT_EQ(renderer->animations[0]->GetTransform().localPosition, glm::vec3(0.f));
  // Nothing: the clue on show goes away.
  renderer->Show(nullptr);
  Step();
  EXPECT_FALSE(renderer->clue);
  EXPECT_TRUE(renderer->animations.empty());
}

TEST_F(HudTest, TheFingerTrailFollowsAHeldPressAndIsEatenFromItsOldestEnd) {
  engine::SceneObject* cameraObject = Scene().CreateObject("Camera");
  auto* camera = cameraObject->AddComponent<engine::Camera>();
  engine::SceneObject* ribbon = Scene().CreateObject("Ribbon");
  ribbon->AddComponent<engine::LineRenderer>();
  ribbon->SetActive(false);
  auto* trail = Scene().CreateObject("Trail")->AddComponent<CUITrail>();
  trail->trailPrefab = ribbon;
  trail->Cam = camera;
  trail->clearSpeed = 0.f;  // nothing eaten while the press is followed
  Step();
  const std::uint64_t start = NextFrame();
  backend_.PressAt(start, {100.f, 100.f});
  for (std::uint64_t i = 1; i <= 10; ++i)
    backend_.MoveAt(start + i, {100.f + 50.f * static_cast<float>(i), 100.f});
  backend_.ReleaseAt(start + 11, {600.f, 100.f});
  Step(11);
  ASSERT_NE(trail->Line(), nullptr);
  EXPECT_EQ(trail->Points().size(), 11u);
  EXPECT_EQ(trail->Line()->positions.size(), 11u);
  // A point on the plane one unit in front of the camera, left to right along the pointer.
  EXPECT_NEAR(trail->Points()[0].z, 1.f, 1e-4f);
  EXPECT_LT(trail->Points()[0].x, trail->Points()[10].x);
  // Eaten after the release at one unit per second: in one frame 1/60 unit, less than a segment
  // (50 pixels are about 0.03 units here), so the oldest point moves along its segment.
  trail->clearSpeed = 1.f;
  const glm::vec3 oldest = trail->Points()[0];
  const glm::vec3 next = trail->Points()[1];
  Step();
  ASSERT_EQ(trail->Points().size(), 11u);
  EXPECT_NEAR(glm::length(trail->Points()[0] - oldest), 1.f / 60.f, 1e-4f);
  EXPECT_LT(glm::length(trail->Points()[0] - next), glm::length(oldest - next));
  Step(6);  // a tenth of a unit: whole segments are gone
  EXPECT_LT(trail->Points().size(), 11u);
  StepSeconds(3.f);
  EXPECT_TRUE(trail->Points().empty());
  EXPECT_EQ(trail->Line(), nullptr);

  // No trail starts while the game stands still; disabling drops a trail on show.
  engine::Time::SetTimeScale(0.f);
  backend_.PressAt(NextFrame(), {100.f, 100.f});
  backend_.ReleaseAt(NextFrame() + 3, {100.f, 100.f});
  Step(2);
  EXPECT_EQ(trail->Line(), nullptr);
  Step(3);
  engine::Time::SetTimeScale(1.f);
  backend_.PressAt(NextFrame(), {100.f, 100.f});
  backend_.MoveAt(NextFrame() + 1, {300.f, 300.f});
  Step(3);
  ASSERT_NE(trail->Line(), nullptr);
  trail->SetEnabled(false);
  Step();
  EXPECT_EQ(trail->Line(), nullptr);
  EXPECT_TRUE(trail->Points().empty());
}

}  // namespace
}  // namespace lightfoot
