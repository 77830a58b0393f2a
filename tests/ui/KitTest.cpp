// The UI kit's behaviour on a scene of its own in the headless backend: a button's press, its
// greyed state, and a screen's way in, which never holds a press back.
#include <gtest/gtest.h>

#include "engine/Scene.h"
#include "engine/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shape.h"

#include "support/EngineFixture.h"
#include "ui/ButtonFeel.h"
#include "ui/Kit.h"
#include "ui/Palette.h"
#include "ui/ScreenEntrance.h"

namespace lightfoot {
namespace {

class KitTest : public testsupport::EngineFixture {
 protected:
  // A kit button of 400 x 200 in the middle of a canvas; clicks counted.
  engine::Button* MakeButton(int* clicks) {
    engine::SceneObject* canvas = Scene().CreateObject("Canvas");
    canvas->AddComponent<engine::RectTransform>();
    canvas->AddComponent<engine::Canvas>();
    engine::SceneObject* object = Scene().CreateObject("Button", &canvas->GetTransform());
    auto* rect = object->AddComponent<engine::RectTransform>();
    rect->anchoredPosition = {0.f, 0.f};
    rect->sizeDelta = {400.f, 200.f};
    auto* button = object->AddComponent<engine::Button>();
    button->onClick.Add([clicks] { ++*clicks; });
    kit::StyleButton(*object, palette::Primary);
    return button;
  }
};

TEST_F(KitTest, AHeldButtonSinksLosesItsLipAndStandsBackUpWhenReleased) {
  int clicks = 0;
  engine::Button* button = MakeButton(&clicks);
  engine::Transform& transform = button->GetTransform();
  auto* shape = button->GetObject().GetComponent<engine::Shape>();
  Step();
  EXPECT_FLOAT_EQ(shape->lip, kit::Lip);
  // Held for ten frames: within 80 ms it is fully down.
  Swipe({540.f, 960.f}, {540.f, 960.f}, 10);
  Step(8);
  EXPECT_NEAR(transform.localScale.x, ButtonFeel::kPressedScale, 1e-4f);
  EXPECT_NEAR(shape->lip, 0.f, 1e-4f);
  Step(10);
  EXPECT_EQ(clicks, 1);
  EXPECT_FLOAT_EQ(transform.localScale.x, 1.f);
  EXPECT_FLOAT_EQ(shape->lip, kit::Lip);
}

TEST_F(KitTest, AButtonThatCannotBePressedIsGreyedAndComesBackInItsColour) {
  int clicks = 0;
  engine::Button* button = MakeButton(&clicks);
  auto* image = button->GetObject().GetComponent<engine::Image>();
  Step();
  button->interactable = false;
  Step();
  const auto* group = button->GetObject().GetComponent<engine::CanvasGroup>();
  ASSERT_NE(group, nullptr);
  EXPECT_FLOAT_EQ(group->alpha, 0.6f);
  EXPECT_NE(image->color, palette::Primary);
  EXPECT_FLOAT_EQ(button->GetObject().GetComponent<engine::Shape>()->lip, 0.f);
  button->interactable = true;
  Step();
  EXPECT_EQ(image->color, palette::Primary);
  EXPECT_FLOAT_EQ(group->alpha, 1.f);
}

TEST_F(KitTest, AScreenFadesAndRisesInWhileItsButtonsTakePressesAtOnce) {
  int clicks = 0;
  engine::Button* button = MakeButton(&clicks);
  engine::SceneObject& canvas = button->GetTransform().Parent()->GetObject();
  auto* entrance = canvas.AddComponent<ScreenEntrance>();
  entrance->Play();
  const auto* group = canvas.GetComponent<engine::CanvasGroup>();
  ASSERT_NE(group, nullptr);
  EXPECT_FLOAT_EQ(group->alpha, 0.f);
  EXPECT_FLOAT_EQ(group->offset.y, -ScreenEntrance::kRise);
  // A tap in the first frames of the way in still clicks.
  Swipe({540.f, 960.f}, {540.f, 960.f}, 1);
  Step(3);
  EXPECT_EQ(clicks, 1);
  EXPECT_GT(group->alpha, 0.f);
  EXPECT_LT(group->alpha, 1.f);
  StepSeconds(ScreenEntrance::kSeconds);
  EXPECT_FLOAT_EQ(group->alpha, 1.f);
  EXPECT_FLOAT_EQ(group->offset.y, 0.f);
  EXPECT_FALSE(entrance->IsPlaying());
}

}  // namespace
}  // namespace lightfoot
