#include <algorithm>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ComponentRegistry.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutCheck.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ReferenceFrame.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTree.h"

#include "support/EngineFixture.h"

namespace {

using engine::Button;
using engine::Canvas;
using engine::Image;
using engine::RectTransform;
using engine::ReferenceFrame;
using engine::SceneObject;
using engine::UiRect;

TEST(ReferenceFrameTest, TheCanvasTakesTheWindowsShapeWithinPortraitBounds) {
  struct Case {
    glm::vec2 window;
    glm::vec2 canvas;
    float scale;
    glm::vec2 offset;
  };
  const Case cases[] = {
      {{1080, 1920}, {1080, 1920}, 1.f, {0, 0}},      // the design shape itself
      {{540, 960}, {1080, 1920}, 0.5f, {0, 0}},       // same shape, smaller
      {{1080, 2340}, {1080, 2340}, 1.f, {0, 0}},      // a tall phone: a taller canvas
      {{768, 1024}, {1440, 1920}, 1.6f / 3, {0, 0}},  // a tablet: a wider canvas
      {{1280, 720}, {1440, 1920}, 0.375f, {370, 0}},  // landscape: a 3:4 canvas, bars at the sides
      {{400, 1200}, {1080, 2520}, 400.f / 1080, {0, 133.3333f}},  // past 9:21: bars above and below
  };
  for (const Case& c : cases) {
    const ReferenceFrame frame = ReferenceFrame::For(c.window);
    EXPECT_FLOAT_EQ(frame.size.x, c.canvas.x) << c.window.x << "x" << c.window.y;
    EXPECT_NEAR(frame.size.y, c.canvas.y, 0.01f) << c.window.x << "x" << c.window.y;
    EXPECT_FLOAT_EQ(frame.scale, c.scale) << c.window.x << "x" << c.window.y;
    EXPECT_NEAR(frame.offset.x, c.offset.x, 0.01f);
    EXPECT_NEAR(frame.offset.y, c.offset.y, 0.01f);
    const glm::vec2 back = frame.ToReference(frame.ToWindow({100, 1800}));
    EXPECT_NEAR(back.x, 100, 1e-3);
    EXPECT_NEAR(back.y, 1800, 1e-3);
  }
}

TEST(ReferenceFrameTest, SafeInsetsAreWhatTheBarsLeaveOfThem) {
  struct Case {
    const char* what;
    glm::vec2 window;
    engine::Insets insets;    // window pixels
    engine::Insets expected;  // reference units
  };
  const Case cases[] = {
      {"a tall phone: the canvas is as tall, the notch and the home bar are on it",
       {1080, 2340},
       {0, 0, 141, 60},
       {0, 0, 141, 60}},
      {"half the pixels: twice the units", {540, 960}, {0, 0, 45, 0}, {0, 0, 90, 0}},
      {"taller than 9:21: the bars above and below take 50 pixels of each",
       {900, 2200},
       {0, 0, 100, 30},
       {0, 0, 60, 0}},
      {"landscape: the side bars hold a side notch",
       {2340, 1080},
       {141, 0, 0, 50},
       {0, 0, 0, 50 / 0.5625f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const engine::Insets got = ReferenceFrame::For(c.window).SafeInsets(c.window, c.insets);
    EXPECT_NEAR(got.left, c.expected.left, 1e-3f);
    EXPECT_NEAR(got.right, c.expected.right, 1e-3f);
    EXPECT_NEAR(got.top, c.expected.top, 1e-3f);
    EXPECT_NEAR(got.bottom, c.expected.bottom, 1e-3f);
  }
}

TEST(ReferenceFrameTest, ScaleForPixelsKeepsTheViewWithinThePixelsAsked) {
  constexpr float Budget = 540.f * 960.f;
  struct Case {
    glm::vec2 window;
    float scale;
  };
  const Case cases[] = {
      {{540, 960}, 1.f},     // already within
      {{270, 480}, 1.f},     // smaller: never drawn above the window's own pixels
      {{1080, 1920}, 0.5f},  // a phone at a pixel ratio of 3
      {{1080, 2340}, 0.45291f},
      {{2340, 1080}, 0.7698f},  // landscape: only the 3:4 canvas between the bars is drawn
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(ReferenceFrame::For(c.window).ScaleForPixels(Budget), c.scale, 1e-4f)
        << c.window.x << "x" << c.window.y;
  }
}

TEST(ImageTest, APictureOfOneIconCodePointIsThatIconAndAnyOtherIsAFile) {
  struct Case {
    const char* path;
    std::uint32_t icon;
  };
  for (const Case& each :
       {Case{"\uF306", 0xF306}, Case{"\uE000", 0xE000}, Case{"\uF8FF", 0xF8FF}, Case{"", 0},
        Case{"Icons/Camera", 0}, Case{"\u20AC", 0}, Case{"\uF306\uF306", 0}, Case{"\uF306a", 0},
        Case{"\xEF\x8C", 0}, Case{"\xEF\x8C\x41", 0}}) {
    engine::Image image;
    image.picture.path = each.path;
    EXPECT_EQ(image.Icon(), each.icon) << each.path;
  }
}

class UiFixture : public testsupport::EngineFixture {
 protected:
  ~UiFixture() override {
    engine::Screen::SetSize(1080, 1920);
    engine::Screen::SetSafeInsets({});
  }

  SceneObject* MakeCanvas(int order = 0) {
    SceneObject* object = Scene().CreateObject("Canvas");
    object->AddComponent<RectTransform>();
    object->AddComponent<Canvas>()->sortingOrder = order;
    return object;
  }
  // An element with fixed size, centred on `at` (anchors at the parent's bottom-left).
  RectTransform* MakeRect(SceneObject* parent, glm::vec2 at, glm::vec2 size, const char* name) {
    SceneObject* object = Scene().CreateObject(name, &parent->GetTransform());
    auto* rect = object->AddComponent<RectTransform>();
    rect->anchorMin = rect->anchorMax = {0, 0};
    rect->anchoredPosition = at;
    rect->sizeDelta = size;
    return rect;
  }
  Button* MakeButton(SceneObject* parent, glm::vec2 at, glm::vec2 size, int* clicks,
                     const char* name = "Button") {
    RectTransform* rect = MakeRect(parent, at, size, name);
    rect->GetObject().AddComponent<Image>();
    auto* button = rect->GetObject().AddComponent<Button>();
    button->onClick.Add([clicks] { ++*clicks; });
    return button;
  }
  // Press and release at reference positions (window = reference in headless runs).
  void Tap(glm::vec2 down, glm::vec2 up) {
    Swipe(down, up, 2);
    Step(4);
  }
};

TEST_F(UiFixture, RectanglesFollowAnchorsPivotAndScale) {
  SceneObject* canvas = MakeCanvas();
  SceneObject* panelObject = Scene().CreateObject("Panel", &canvas->GetTransform());
  auto* panel = panelObject->AddComponent<RectTransform>();
  panel->anchorMin = {0, 0};
  panel->anchorMax = {1, 0.5f};
  panel->sizeDelta = {-80, -40};  // 40 in from both sides, 20 from top and bottom
  EXPECT_EQ(panel->WorldRect(), (UiRect{{40, 20}, {1040, 940}}));

  SceneObject* childObject = Scene().CreateObject("Child", &panelObject->GetTransform());
  auto* child = childObject->AddComponent<RectTransform>();
  child->anchorMin = child->anchorMax = {1, 1};  // top-right corner of the panel
  child->pivot = {1, 1};
  child->sizeDelta = {100, 50};
  child->anchoredPosition = {-10, -10};
  EXPECT_EQ(child->WorldRect(), (UiRect{{930, 880}, {1030, 930}}));

  // Doubling the panel around its centre moves and grows the child with it.
  panelObject->GetTransform().localScale = {2, 2, 1};
  EXPECT_EQ(panel->WorldRect(), (UiRect{{-460, -440}, {1540, 1400}}));
  EXPECT_EQ(child->WorldRect(), (UiRect{{1320, 1280}, {1520, 1380}}));
}

TEST_F(UiFixture, ACanvasKeptInTheSafeAreaMovesItsButtonsOutOfTheNotch) {
  SceneObject* safe = MakeCanvas();
  safe->GetComponent<Canvas>()->keepInSafeArea = true;
  SceneObject* plain = MakeCanvas();
  const auto topRight = [this](SceneObject* canvas, int* clicks, const char* name) {
    Button* button = MakeButton(canvas, {0, 0}, {200, 150}, clicks, name);
    auto* rect = button->GetObject().GetComponent<RectTransform>();
    rect->anchorMin = rect->anchorMax = rect->pivot = {1, 1};
    return rect;
  };
  int pauses = 0, others = 0;
  RectTransform* pause = topRight(safe, &pauses, "Pause");
  RectTransform* other = topRight(plain, &others, "Other");
  other->anchoredPosition = {-300, 0};  // beside it, so the taps tell them apart
  EXPECT_EQ(pause->WorldRect(), (UiRect{{880, 1770}, {1080, 1920}}));

  // A 9:16 phone whose notch covers the top 120 pixels and whose corner rounds 30 at the right.
  engine::Screen::SetSafeInsets({0, 30, 120, 0});
  EXPECT_EQ(pause->WorldRect(), (UiRect{{850, 1650}, {1050, 1800}}));
  EXPECT_EQ(other->WorldRect(), (UiRect{{580, 1770}, {780, 1920}})) << "not kept in: unmoved";
  Step();
  Tap({950, 1700}, {950, 1700});  // where the button is drawn now, under the notch's edge
  EXPECT_EQ(pauses, 1);
  Tap({950, 1880}, {950, 1880});  // where it was: under the notch, nothing to press
  EXPECT_EQ(pauses, 1);
}

TEST_F(UiFixture, ClickGoesToTheTopMostInteractableButton) {
  SceneObject* canvas = MakeCanvas();
  int below = 0, above = 0;
  MakeButton(canvas, {500, 500}, {400, 400}, &below, "Below");
  Button* top = MakeButton(canvas, {600, 600}, {200, 200}, &above, "Above");
  Step();
  ASSERT_NE(Scene().FindFirst<engine::EventSystem>(), nullptr);

  Tap({620, 620}, {630, 610});  // where both overlap: the later sibling is on top
  EXPECT_EQ(above, 1);
  EXPECT_EQ(below, 0);
  Tap({350, 350}, {360, 360});  // only the lower one
  EXPECT_EQ(below, 1);

  // A button that is not interactable still shields the one beneath it.
  top->interactable = false;
  Tap({620, 620}, {620, 620});
  EXPECT_EQ(above, 1);
  EXPECT_EQ(below, 1);

  // Deactivated, it no longer catches the pointer.
  top->GetObject().SetActive(false);
  Tap({620, 620}, {620, 620});
  EXPECT_EQ(below, 2);
}

TEST_F(UiFixture, PressAndReleaseMustBeOnTheSameButton) {
  SceneObject* canvas = MakeCanvas();
  int a = 0, b = 0;
  MakeButton(canvas, {200, 200}, {100, 100}, &a, "A");
  MakeButton(canvas, {800, 800}, {100, 100}, &b, "B");
  Step();
  Tap({200, 200}, {800, 800});
  Tap({800, 800}, {10, 10});
  Tap({10, 10}, {200, 200});
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 0);
  Tap({210, 190}, {190, 210});
  EXPECT_EQ(a, 1);
}

TEST_F(UiFixture, AButtonIsPressedFromThePointersPressUntilItsRelease) {
  SceneObject* canvas = MakeCanvas();
  int clicks = 0;
  Button* button = MakeButton(canvas, {200, 200}, {100, 100}, &clicks);
  Step();
  Swipe({200, 200}, {900, 900}, 4);
  Step(2);
  EXPECT_TRUE(button->IsPressed());
  button->interactable = false;  // a disabled button never shows pressed
  EXPECT_FALSE(button->IsPressed());
  button->interactable = true;
  Step(4);
  EXPECT_FALSE(button->IsPressed());  // released elsewhere: no click, no longer pressed
  EXPECT_EQ(clicks, 0);
}

TEST_F(UiFixture, TheLayoutCheckFindsTextsThatOverlapOverflowOrAreCovered) {
  SceneObject* canvas = MakeCanvas();
  const auto label = [&](SceneObject* parent, glm::vec2 at, glm::vec2 size, const char* name,
                         const char* caption) {
    RectTransform* rect = MakeRect(parent, at, size, name);
    auto* text = rect->GetObject().AddComponent<engine::Text>();
    text->text = caption;
    text->fontSize = 60.f;
    return text;
  };
  // A caption on its button, a title above it: nothing to find.
  Image* button =
      MakeRect(canvas, {540, 300}, {600, 140}, "Button")->GetObject().AddComponent<Image>();
  label(&button->GetObject(), {300, 70}, {560, 120}, "Caption", "PLAY");
  label(canvas, {540, 1700}, {1000, 120}, "Title", "MISSION 5");
  engine::LayoutCheck check;
  EXPECT_EQ(engine::LayoutCheck::Describe(check.Run()), "");

  // A panel drawn over the title, a label over the title's letters, a caption too long for its
  // box, and one a panel behind it only half holds.
  MakeRect(canvas, {540, 1700}, {300, 60}, "Banner")->GetObject().AddComponent<Image>();
  label(canvas, {560, 1720}, {600, 100}, "Badge", "LVL 12");
  label(canvas, {540, 1000}, {200, 100}, "Long", "CONGRATULATIONS");
  MakeRect(canvas, {200, 600}, {200, 200}, "Card")->GetObject().AddComponent<Image>();
  label(canvas, {300, 600}, {300, 100}, "Tab", "USUAL");
  const std::string found = engine::LayoutCheck::Describe(check.Run());
  EXPECT_NE(found.find("Canvas/Title (MISSION 5) is covered by Canvas/Banner"), std::string::npos)
      << found;
  EXPECT_NE(found.find("Canvas/Title (MISSION 5) overlaps Canvas/Badge"), std::string::npos)
      << found;
  EXPECT_NE(found.find("Canvas/Long (CONGRATULATIONS) does not fit its box"), std::string::npos)
      << found;
  EXPECT_NE(found.find("Canvas/Tab (USUAL) runs over the edge of Canvas/Card"), std::string::npos)
      << found;
  EXPECT_EQ(found.find("Caption"), std::string::npos) << found;

  // Longer captions run through the same check: the caption that fitted no longer does.
  check.caption = [](const engine::Text& text) {
    return text.text + " AND MANY MORE WORDS THAN EVER BEFORE";
  };
  EXPECT_NE(
      engine::LayoutCheck::Describe(check.Run())
          .find("Canvas/Button/Caption (PLAY AND MANY MORE WORDS THAN EVER BEFORE) does not fit"),
      std::string::npos);
}

TEST_F(UiFixture, HigherSortingOrderCanvasIsOnTopAndLabelsDoNotBlock) {
  SceneObject* back = MakeCanvas(5);
  SceneObject* front = MakeCanvas(1);
  int backClicks = 0, frontClicks = 0;
  Button* backButton = MakeButton(back, {540, 960}, {300, 300}, &backClicks);
  MakeButton(front, {540, 960}, {300, 300}, &frontClicks);
  // A label inside the button, over its picture.
  RectTransform* label = MakeRect(&backButton->GetObject(), {150, 150}, {300, 100}, "Label");
  label->GetObject().AddComponent<engine::Text>()->text = "PLAY";
  Step();
  Tap({540, 960}, {540, 960});
  EXPECT_EQ(backClicks, 1);
  EXPECT_EQ(frontClicks, 0);
}

TEST_F(UiFixture, HandlersCanBeRemovedAndCleared) {
  SceneObject* canvas = MakeCanvas();
  int clicks = 0, other = 0;
  Button* button = MakeButton(canvas, {540, 960}, {200, 200}, &clicks);
  const auto id = button->onClick.Add([&other] { ++other; });
  Step();
  Tap({540, 960}, {540, 960});
  button->onClick.Remove(id);
  Tap({540, 960}, {540, 960});
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(other, 1);
  button->onClick.Clear();
  Tap({540, 960}, {540, 960});
  EXPECT_EQ(clicks, 2);
}

TEST_F(UiFixture, WindowPointerIsMappedThroughTheLetterBox) {
  // A 1000 x 960 window shows a 3:4 canvas at half scale with 140-pixel bars at the sides.
  engine::Screen::SetSize(1000, 960);
  SceneObject* canvas = MakeCanvas();
  int clicks = 0;
  MakeButton(canvas, {100, 100}, {100, 100}, &clicks);
  Step();
  Tap({50, 50}, {50, 50});  // in the left bar: nothing
  EXPECT_EQ(clicks, 0);
  Tap({140 + 50, 50}, {140 + 50, 50});  // reference (100, 100)
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiFixture, SliderClampsAndMovesItsFill) {
  SceneObject* canvas = MakeCanvas();
  RectTransform* bar = MakeRect(canvas, {540, 960}, {1000, 40}, "Bar");
  RectTransform* fill = MakeRect(&bar->GetObject(), {0, 0}, {0, 0}, "Fill");
  fill->Stretch();
  auto* slider = bar->GetObject().AddComponent<engine::Slider>();
  slider->fillRect = fill;
  std::vector<float> seen;
  slider->onValueChanged.Add([&seen](float v) { seen.push_back(v); });
  slider->SetValue(0.25f);
  EXPECT_FLOAT_EQ(fill->WorldRect().max.x, 40 + 250);
  slider->SetValue(7.f);
  EXPECT_FLOAT_EQ(slider->Value(), 1.f);
  slider->SetValue(1.f);  // unchanged: no event
  slider->SetValue(-1.f);
  EXPECT_EQ(seen, (std::vector<float>{0.25f, 1.f, 0.f}));

  // A copy of the tree keeps its own fill.
  SceneObject* copy = Scene().Instantiate(bar->GetObject());
  auto* copiedSlider = copy->GetComponent<engine::Slider>();
  ASSERT_NE(copiedSlider->fillRect.Get(), nullptr);
  EXPECT_NE(copiedSlider->fillRect.Get(), fill);
  EXPECT_TRUE(copiedSlider->onValueChanged.Empty());
}

TEST_F(UiFixture, ASliderFollowsThePointerFromAPressOnIt) {
  SceneObject* canvas = MakeCanvas();
  RectTransform* bar = MakeRect(canvas, {540, 500}, {800, 60}, "Bar");  // x 140 to 940
  bar->GetObject().AddComponent<Image>();
  RectTransform* handle = MakeRect(&bar->GetObject(), {0, 30}, {40, 100}, "Handle");
  handle->GetObject().AddComponent<Image>();  // catches the pointer for its slider
  auto* slider = bar->GetObject().AddComponent<engine::Slider>();
  slider->maxValue = 100.f;
  slider->wholeNumbers = true;
  slider->handleRect = handle;
  std::vector<float> changes;
  slider->onValueChanged.Add([&](float value) { changes.push_back(value); });
  Step();

  // Press at a quarter, drag to three quarters and past the end, release there.
  const std::uint64_t at = NextFrame();
  backend_.PressAt(at, {340, 500});
  backend_.MoveAt(at + 1, {740, 520});
  backend_.MoveAt(at + 2, {1000, 900});  // off the bar: still dragging, clamped
  backend_.ReleaseAt(at + 3, {1000, 900});
  Step(4);
  EXPECT_EQ(changes, (std::vector<float>{25.f, 75.f, 100.f}));
  EXPECT_FALSE(slider->IsDragging());
  // The pointer moving after the release changes nothing.
  backend_.MoveAt(NextFrame(), {200, 500});
  Step();
  EXPECT_EQ(slider->Value(), 100.f);

  // Presses that move nothing: beside the bar, on a bar that is not interactable, and on a bar
  // under a panel drawn above it.
  slider->SetValueWithoutNotify(50.f);
  changes.clear();
  Tap({540, 700}, {800, 700});
  slider->interactable = false;
  Tap({540, 500}, {800, 500});
  slider->interactable = true;
  MakeRect(canvas, {540, 500}, {1000, 200}, "Shield")->GetObject().AddComponent<Image>();
  Tap({540, 500}, {800, 500});
  EXPECT_TRUE(changes.empty());
  EXPECT_EQ(slider->Value(), 50.f);
}

// Three buttons in a row above one wide button and a slider, reached by keys.
TEST_F(UiFixture, TheFocusWalksReachableElementsByKeysAndShowsItsFrame) {
  SceneObject* canvas = MakeCanvas();
  int clicks[4] = {0, 0, 0, 0};
  Button* left = MakeButton(canvas, {240, 1200}, {200, 120}, &clicks[0], "Left");
  Button* middle = MakeButton(canvas, {540, 1200}, {200, 120}, &clicks[1], "Middle");
  Button* right = MakeButton(canvas, {840, 1200}, {200, 120}, &clicks[2], "Right");
  Button* wide = MakeButton(canvas, {540, 900}, {800, 120}, &clicks[3], "Wide");
  RectTransform* bar = MakeRect(canvas, {540, 600}, {800, 60}, "Bar");
  bar->GetObject().AddComponent<Image>();
  auto* slider = bar->GetObject().AddComponent<engine::Slider>();
  slider->maxValue = 100.f;
  slider->wholeNumbers = true;
  slider->SetValueWithoutNotify(50.f);
  // Not focusable: an inactive button, one that is not interactable, one under a panel.
  int never = 0;
  MakeButton(canvas, {100, 300}, {100, 100}, &never, "Off")->GetObject().SetActive(false);
  MakeButton(canvas, {300, 300}, {100, 100}, &never, "Dull")->interactable = false;
  MakeButton(canvas, {500, 300}, {100, 100}, &never, "Covered");
  MakeRect(canvas, {500, 300}, {300, 300}, "Panel")->GetObject().AddComponent<Image>();
  engine::FocusNavigator* navigator = engine::FocusNavigator::Create(Scene(), 50);
  Step();
  EXPECT_EQ(
      engine::FocusNavigator::Focusable(),
      (std::vector<SceneObject*>{&left->GetObject(), &middle->GetObject(), &right->GetObject(),
                                 &wide->GetObject(), &bar->GetObject()}));

  auto press = [&](engine::Key key) {
    backend_.KeyAt(NextFrame(), key);
    Step();
    SceneObject* focused = navigator->Focused();
    return focused ? focused->name : std::string("none");
  };
  struct Case {
    engine::Key key;
    const char* focused;  // after the key
  };
  const Case walk[] = {
      {engine::Key::Right, "Left"},  // the first key only shows the focus
      {engine::Key::Right, "Middle"},  {engine::Key::Right, "Right"},
      {engine::Key::Right, "Right"},  // nothing further that way
      {engine::Key::Down, "Wide"},     {engine::Key::Down, "Bar"},
      {engine::Key::Up, "Wide"},       {engine::Key::Up, "Middle"},     // the nearest above
      {engine::Key::Previous, "Left"}, {engine::Key::Previous, "Bar"},  // round to the last
      {engine::Key::Next, "Left"},
  };
  for (const Case& c : walk) EXPECT_EQ(press(c.key), c.focused);

  // The frame is drawn around the focused button, on its own canvas above.
  SceneObject* frame = navigator->frame.Get();
  ASSERT_TRUE(frame->ActiveInHierarchy());
  const UiRect around = frame->GetComponent<RectTransform>()->WorldRect();
  EXPECT_EQ(around, (UiRect{{124, 1124}, {356, 1276}}));  // the ring stands outside the padding
  const std::vector<SceneObject*> drawn = engine::UiObjectsInDrawOrder();
  EXPECT_GT(std::find(drawn.begin(), drawn.end(), frame) - drawn.begin(),
            std::find(drawn.begin(), drawn.end(), &left->GetObject()) - drawn.begin());

  press(engine::Key::Submit);
  EXPECT_EQ(clicks[0], 1);
  // Left and Right move a focused slider by a tenth; Submit does nothing there.
  navigator->Focus(&bar->GetObject());
  press(engine::Key::Right);
  press(engine::Key::Right);
  press(engine::Key::Left);
  EXPECT_EQ(slider->Value(), 60.f);
  press(engine::Key::Submit);
  EXPECT_EQ(never, 0);

  // A pointer press hides the frame; the next key shows it where it was.
  Tap({20, 20}, {20, 20});
  EXPECT_FALSE(frame->ActiveInHierarchy());
  EXPECT_EQ(press(engine::Key::Down), "Bar");
  EXPECT_TRUE(frame->ActiveInHierarchy());
  // Without steering the arrows are left to the game.
  navigator->steering = false;
  EXPECT_EQ(press(engine::Key::Up), "Bar");
  EXPECT_EQ(slider->Value(), 60.f);
}

}  // namespace

namespace {

TEST(UiComponentsTest, ScreenTemplatesSetWidgetFieldsByName) {
  engine::ComponentRegistry registry;
  engine::RegisterEngineComponents(registry);
  for (const char* name : {"Canvas", "RectTransform", "Image", "RawImage", "Text", "Button",
                           "Slider", "Outline", "EventSystem", "AudioSource"}) {
    EXPECT_NE(registry.Find(name), nullptr) << name;
  }
  engine::Image image;
  engine::ReadContext context("Screens/Hud.json");
  const auto json = engine::Json::parse(
      R"({"type": "Filled", "fillMethod": "Radial360", "fillAmount": 0.25, "picture": "Icons/key"})");
  ASSERT_TRUE(registry.Find("Image")->read(json, image, context)) << context.Errors().front();
  EXPECT_EQ(image.type, Image::Type::Filled);
  EXPECT_EQ(image.fillMethod, Image::FillMethod::Radial360);
  EXPECT_FLOAT_EQ(image.fillAmount, 0.25f);
  EXPECT_EQ(image.picture.path, "Icons/key");

  engine::Text text;
  EXPECT_FALSE(registry.Find("Text")->read(engine::Json::parse(R"({"alignment": "Centre"})"), text,
                                           context));
  ASSERT_EQ(context.ErrorCount(), 1u);
  EXPECT_NE(context.Errors()[0].find("MiddleCenter"), std::string::npos) << context.Errors()[0];
}

}  // namespace

namespace {

class UiMaskFixture : public UiFixture {};

TEST_F(UiMaskFixture, ItemsScrolledOutOfAMaskedListTakeNoClicks) {
  SceneObject* canvas = MakeCanvas();
  RectTransform* view = MakeRect(canvas, {540, 960}, {400, 400}, "View");  // 340..740
  view->GetObject().AddComponent<engine::RectMask>();
  int inside = 0, outside = 0;
  MakeButton(&view->GetObject(), {200, 200}, {100, 100}, &inside, "Inside");
  MakeButton(&view->GetObject(), {200, 600}, {100, 100}, &outside, "Below the fold");
  Step();
  Tap({540, 960}, {540, 960});
  Tap({540, 1360}, {540, 1360});  // where the second item lies, outside the view
  EXPECT_EQ(inside, 1);
  EXPECT_EQ(outside, 0);
  ASSERT_TRUE(engine::RectMask::ClipOf(*Scene().Find("Inside")).has_value());
  EXPECT_FALSE(engine::RectMask::ClipOf(*canvas).has_value());
}

}  // namespace
