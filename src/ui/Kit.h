#pragma once

#include "engine/Color.h"

namespace engine {
class Image;
class SceneObject;
class Text;
}  // namespace engine

namespace lightfoot::kit {

// The interface's shapes and type, in reference units: one place for the sizes the art
// direction gives, so every screen builds from the same parts.
constexpr float ButtonRadius = 36.f;
constexpr float PanelRadius = 48.f;
constexpr float CardRadius = 32.f;
constexpr float Lip = 8.f;  // the darker rim under a button ("press me")
constexpr float TitleSize = 96.f;
constexpr float BigNumberSize = 120.f;
constexpr float HeadingSize = 64.f;
constexpr float ButtonSize = 56.f;
constexpr float BodySize = 40.f;
constexpr float SmallSize = 32.f;
constexpr float MinimumSize = 28.f;  // no text is drawn smaller, even shrunk to fit

// A button: a rounded box in `color` with a gradient, a lip and a drop shadow, which sinks when
// pressed (ButtonFeel) and greys out when it cannot be pressed; its caption (the text beneath
// it) in the display face with a soft shadow, shrinking to fit down to MinimumSize.
void StyleButton(engine::SceneObject& button, engine::Color color);
// A panel or card: a rounded box with a faint gradient and a soft drop shadow.
void StylePanel(engine::Image& panel, float radius = PanelRadius, bool shadow = true);
// A caption: the display face at titles' and buttons' sizes, the body face below; shrinks to
// fit its box down to MinimumSize (a longer translation stays inside).
void StyleText(engine::Text& text);
// Text over the 3D scene: a dark outline and a drop shadow keep it readable on any floor.
void OverScene(engine::Text& text);
// The player's "reduced_motion" setting: with it on, the interface adds no motion for effect
// (no rise on a screen's way in, no flying coins, no popping counters or landing stars).
bool MotionReduced();
// A tab of a row of tabs: the open one stands out in `color` and joins the panel below, the
// others sit back darker.
void StyleTab(engine::Image& tab, engine::Color color, bool open);

}  // namespace lightfoot::kit
