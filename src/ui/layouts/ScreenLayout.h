#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/Color.h"
#include "engine/Curve.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/animation/Animation.h"
#include "engine/animation/ParticleEffect.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include "ui/Kit.h"
#include "ui/LocalizedText.h"
#include "ui/Palette.h"

namespace lightfoot {

// The screens' colours (from the game's palette) and the anchors they place widgets at, on the
// canvas (origin bottom-left). Shared by every screen layout so the screens look like one game.
namespace screenstyle {

using engine::Color;

constexpr Color Backdrop = palette::Backdrop;
constexpr Color Dim = palette::Dim;
constexpr Color Accent = palette::Primary;
constexpr Color Secondary = palette::Secondary;
constexpr Color AdColor = palette::Ad;
constexpr Color Warm = palette::Gold;
constexpr Color Quiet = palette::Neutral;
constexpr Color Danger = palette::Danger;
constexpr Color Surface = palette::NavyLight;
constexpr Color Silhouette = palette::Silhouette;
constexpr Color TextColor = palette::Text;
constexpr Color SoftText = palette::SoftText;

constexpr glm::vec2 Top{0.5f, 1.f};
constexpr glm::vec2 Middle{0.5f, 0.5f};
constexpr glm::vec2 Bottom{0.5f, 0.f};
constexpr glm::vec2 TopLeft{0.f, 1.f};
constexpr glm::vec2 TopRight{1.f, 1.f};
constexpr glm::vec2 BottomLeft{0.f, 0.f};
constexpr glm::vec2 BottomRight{1.f, 0.f};
constexpr glm::vec2 WideButton{720.f, 150.f};
constexpr glm::vec2 LinkButton{600.f, 110.f};  // a caption button: "no, thanks", "later"

}  // namespace screenstyle

// Builds the widgets of one screen under its object (or under a widget of it, `parent`).
class ScreenLayout {
 public:
  using Color = engine::Color;
  using Align = engine::Text::Alignment;

  ScreenLayout(engine::Scene& scene, engine::SceneObject& root) : scene_(scene), root_(root) {}

  engine::SceneObject& Root() const { return root_; }

  // An element placed at `anchor` of its parent (fractions), its centre `position` away from it.
  engine::SceneObject* Node(const char* name, glm::vec2 anchor, glm::vec2 position, glm::vec2 size,
                            engine::SceneObject* parent = nullptr) {
    engine::SceneObject* object =
        scene_.CreateObject(name, &(parent ? *parent : root_).GetTransform());
    auto* rect = object->AddComponent<engine::RectTransform>();
    rect->anchorMin = rect->anchorMax = anchor;
    rect->anchoredPosition = position;
    rect->sizeDelta = size;
    return object;
  }
  engine::SceneObject* Stretched(const char* name, engine::SceneObject* parent = nullptr) {
    engine::SceneObject* object =
        scene_.CreateObject(name, &(parent ? *parent : root_).GetTransform());
    object->AddComponent<engine::RectTransform>()->Stretch();
    return object;
  }
  engine::Image* Fill(const char* name, Color color, engine::SceneObject* parent = nullptr) {
    engine::Image* image = Stretched(name, parent)->AddComponent<engine::Image>();
    image->color = color;
    return image;
  }
  engine::Image* Panel(const char* name, glm::vec2 anchor, glm::vec2 position, glm::vec2 size,
                       Color color, engine::SceneObject* parent = nullptr) {
    engine::Image* image =
        Node(name, anchor, position, size, parent)->AddComponent<engine::Image>();
    image->color = color;
    return image;
  }
  // A coloured panel that lets clicks through to what lies under it.
  engine::Image* Box(const char* name, glm::vec2 anchor, glm::vec2 position, glm::vec2 size,
                     Color color, engine::SceneObject* parent = nullptr) {
    engine::Image* image = Panel(name, anchor, position, size, color, parent);
    image->raycastTarget = false;
    return image;
  }
  // A place for a render texture (a skin preview) that lets clicks through.
  engine::RawImage* Picture(const char* name, glm::vec2 anchor, glm::vec2 position, glm::vec2 size,
                            engine::SceneObject* parent = nullptr) {
    auto* picture = Node(name, anchor, position, size, parent)->AddComponent<engine::RawImage>();
    picture->raycastTarget = false;
    return picture;
  }
  // A rounded panel with a soft shadow (kit::StylePanel), `radius` at its corners.
  engine::Image* Card(const char* name, glm::vec2 anchor, glm::vec2 position, glm::vec2 size,
                      Color color, engine::SceneObject* parent = nullptr,
                      float radius = kit::PanelRadius) {
    engine::Image* image = Panel(name, anchor, position, size, color, parent);
    kit::StylePanel(*image, radius);
    return image;
  }
  // An icon of the icon font (icons::...), as a text in `color`.
  engine::Text* Icon(const char* name, const char* icon, glm::vec2 anchor, glm::vec2 position,
                     float size, Color color, engine::SceneObject* parent = nullptr) {
    engine::Text* glyph =
        Label(name, icon, anchor, position, {size * 1.1f, size * 1.3f}, size / 0.8f, color, parent);
    glyph->minFontSize = 0.f;
    return glyph;
  }
  // An icon as a picture (icons::...) fitted into a `size` square in `color`: a sprite a screen
  // may swap for another. It lets clicks through.
  engine::Image* IconImage(const char* name, const char* icon, glm::vec2 anchor, glm::vec2 position,
                           float size, Color color, engine::SceneObject* parent = nullptr) {
    engine::Image* image = Box(name, anchor, position, {size, size}, color, parent);
    image->picture = {icon};
    return image;
  }
  // An icon sitting in a circle: a disc in `circle` with a soft shadow, the icon (returned) at
  // 60 % of its size in `color`.
  engine::Image* Badge(const char* name, const char* icon, glm::vec2 anchor, glm::vec2 position,
                       float size, Color circle, Color color,
                       engine::SceneObject* parent = nullptr) {
    engine::Image* disc = Box(name, anchor, position, {size, size}, circle, parent);
    kit::StylePanel(*disc, size * 0.5f);
    return IconImage("Icon", icon, screenstyle::Middle, {0.f, 0.f}, size * 0.6f, color,
                     &disc->GetObject());
  }
  // A text: a Caption, which follows the language, or a plain text (a number, an icon).
  engine::Text* Label(const char* name, const Shown& text, glm::vec2 anchor, glm::vec2 position,
                      glm::vec2 size, float fontSize, Color color = screenstyle::TextColor,
                      engine::SceneObject* parent = nullptr,
                      Align alignment = Align::MiddleCenter) {
    engine::Text* label = Node(name, anchor, position, size, parent)->AddComponent<engine::Text>();
    text.WriteInto(*label);
    label->fontSize = fontSize;
    label->color = color;
    label->alignment = alignment;
    kit::StyleText(*label);
    return label;
  }
  // A coloured button with a centred caption; `onClick` runs on a click.
  engine::Button* MakeButton(const char* name, const Shown& caption, glm::vec2 anchor,
                             glm::vec2 position, glm::vec2 size, Color color,
                             std::function<void()> onClick, engine::SceneObject* parent = nullptr,
                             float fontSize = 64.f) {
    engine::SceneObject* object = Node(name, anchor, position, size, parent);
    object->AddComponent<engine::Image>()->color = color;
    engine::Button* button = object->AddComponent<engine::Button>();
    if (onClick) button->onClick.Add(std::move(onClick));
    engine::SceneObject* text = Stretched("Caption", object);
    engine::Text* label = text->AddComponent<engine::Text>();
    caption.WriteInto(*label);
    label->fontSize = fontSize;
    label->color = screenstyle::TextColor;
    kit::StyleText(*label);
    // A coloured button is a kit button; a clear one (a link) stays a caption.
    if (color.a > 0.f) kit::StyleButton(*object, color);
    return button;
  }
  // A caption that clicks like a button: links and "no thanks".
  engine::Button* TextButton(const char* name, const Shown& caption, glm::vec2 anchor,
                             glm::vec2 position, glm::vec2 size, std::function<void()> onClick,
                             float fontSize = 52.f) {
    engine::Button* button = MakeButton(name, caption, anchor, position, size, Color::Clear(),
                                        std::move(onClick), nullptr, fontSize);
    if (auto* label = button->GetObject().GetComponentInChildren<engine::Text>()) {
      label->color = screenstyle::SoftText;
    }
    return button;
  }

 private:
  engine::Scene& scene_;
  engine::SceneObject& root_;
};

// The caption of a button made by ScreenLayout (nullptr for a button without one).
inline engine::Text* CaptionOf(engine::Button* button) {
  return button->GetObject().GetComponentInChildren<engine::Text>();
}

// A clip of `keys` (seconds, value) on its object's x and y scale, as long as its last key.
engine::AnimationClip ScaleClip(const char* name, std::vector<engine::Curve::Key> keys);
// A clip of `keys` on its object's alpha, as long as its last key.
engine::AnimationClip AlphaClip(const char* name, std::vector<engine::Curve::Key> keys,
                                bool loop = false);

// One burst of sparks: how many, how long they are born for, how fast and how widely they fly,
// how they fall, live and look. Speeds and sizes are world units for an effect on a plain
// object, reference units for one on a UI object.
struct BurstLook {
  int count = 0;
  float duration = 0.f;
  float speed = 0.f;
  float spread = 0.f;
  glm::vec3 gravity{0.f};
  float lifetime = 0.f;
  float size = 0.f;
  engine::Color color;
};
// Adds a particle effect to `object` that only bursts (no steady rate), with `look`.
engine::ParticleEffect* AddBurst(engine::SceneObject& object, const BurstLook& look);

class CoinsCounter;
// Makes `label` a money counter that counts to each new amount.
CoinsCounter* MakeCoinsCounter(engine::Text& label);

class CoinFlight;
// The layer over the whole screen that won coins fly in, towards the screen's coin at
// `coinPath` (under the screen's object), popping the counter group at `counterPath` (given a
// ScalePop) as they land. Made last, so the coins fly over everything else of the screen.
CoinFlight* MakeCoinFlight(ScreenLayout& ui, const char* coinPath, const char* counterPath);

// A message screen: a full background with a title and a line of text in the middle.
void LayoutMessage(ScreenLayout& ui, const Shown& title, const Shown& body,
                   engine::Color background);

// Opens the settings over whatever shows (the start screen's and the pause menu's buttons).
void OpenSettings();

}  // namespace lightfoot
