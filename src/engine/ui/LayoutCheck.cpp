/*
 * Gathers what is visible of the texts and graphics on the canvases, then reports faults between
 * them. Run first walks the objects in drawing order, checks each text against its own box and the
 * canvas, and records rectangles clipped by masks. It then compares each text with the texts after
 * it and with the graphics, where the recorded order tells what lies on top. Describe turns the
 * findings into lines, naming elements by the paths PathOf built.
 */
#include "engine/ui/LayoutCheck.h"

#include <algorithm>
#include <optional>

#include <glm/common.hpp>

#include "engine/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ReferenceFrame.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiTree.h"

namespace engine {

namespace {

// What a player sees of one element: its rectangle (a text: its letters), clipped by its masks.
struct Seen {
  const SceneObject* object = nullptr;
  size_t order = 0;  // in drawing order
  UiRect area;
  const Text* text = nullptr;
  std::string caption;
};

// Rectangles that only touch share no area and give nullopt.
std::optional<UiRect> Intersect(const UiRect& a, const UiRect& b) {
  const UiRect both{glm::max(a.min, b.min), glm::min(a.max, b.max)};
  if (both.max.x <= both.min.x || both.max.y <= both.min.y) return std::nullopt;
  return both;
}

// A negative `by` shrinks the rectangle instead, which the overlap test in Run uses.
UiRect Grown(const UiRect& rect, float by) {
  return {rect.min - glm::vec2{by}, rect.max + glm::vec2{by}};
}

bool Holds(const UiRect& outer, const UiRect& inner) {
  return inner.min.x >= outer.min.x && inner.min.y >= outer.min.y && inner.max.x <= outer.max.x &&
         inner.max.y <= outer.max.y;
}

// The product of the alpha of the canvas groups above an object.
float GroupAlpha(const SceneObject& object) {
  float alpha = 1.f;
  for (const SceneObject* at = &object; at; at = at->ParentObject()) {
    const CanvasGroup* group = at->GetComponent<CanvasGroup>();
    if (group && group->IsLive()) alpha *= group->alpha;
    // Leaving after the group was read lets a group on the canvas itself still count; anything
    // above the nearest canvas does not.
    if (at->GetComponent<Canvas>()) break;
  }
  return alpha;
}

// An object counts as its own ancestor, so a graphic on the same object as a text is treated as
// its background.
bool IsAncestor(const SceneObject& maybe, const SceneObject& of) {
  for (const SceneObject* at = &of; at; at = at->ParentObject()) {
    if (at == &maybe) return true;
  }
  return false;
}

bool Visible(const Image& image) {
  if (!image.IsLive() || image.color.a <= 0.01f) return false;
  return image.type != Image::Type::Filled || image.ClampedFill() > 0.f;
}

}  // namespace

std::string LayoutCheck::PathOf(const SceneObject& object) {
  std::string path = object.name;
  for (const SceneObject* at = object.ParentObject(); at; at = at->ParentObject()) {
    path = at->name + "/" + path;
    if (at->GetComponent<Canvas>()) break;
  }
  return path;
}

std::vector<LayoutCheck::Finding> LayoutCheck::Run() const {
  std::vector<Finding> findings;
  const UiRect canvas{{0.f, 0.f}, ReferenceFrame::Current().size};
  std::vector<Seen> texts, graphics;
  const std::vector<SceneObject*> objects = UiObjectsInDrawOrder();
  for (size_t i = 0; i < objects.size(); ++i) {
    const SceneObject& object = *objects[i];
    const RectTransform* rectTransform = object.GetComponent<RectTransform>();
    if (!rectTransform || GroupAlpha(object) <= 0.01f) continue;
    const UiRect rect = rectTransform->WorldRect();
    const std::optional<UiRect> clip = RectMask::ClipOf(object);
    const auto seen = [&](const UiRect& area) -> std::optional<UiRect> {
      return clip ? Intersect(area, *clip) : std::optional<UiRect>(area);
    };
    const Text* text = object.GetComponent<Text>();
    if (text && text->IsLive() && text->color.a > 0.01f) {
      const std::string measured = caption ? caption(*text) : text->text;
      const TextLayout layout = LayOutText(*text, measured, rect);
      if (layout.hasInk) {
        const std::optional<UiRect> letters = seen(layout.ink);
        // A text wholly scrolled out of its list's view is not seen at all.
        if (letters || !clip) {
          // Both tests use the unclipped letters, so a text partly cut off by a mask is still
          // checked in full. At most one of the two findings is made per text, and a misfit takes
          // precedence over leaving the screen.
          if (!layout.fits || !Holds(Grown(rect, tolerance), layout.ink)) {
            findings.push_back({"does not fit its box", PathOf(object), "", measured});
          } else if (!Holds(Grown(canvas, tolerance), layout.ink)) {
            findings.push_back({"leaves the screen", PathOf(object), "", measured});
          }
          if (letters) texts.push_back({&object, i, *letters, text, measured});
        }
      }
    }
    const Image* image = object.GetComponent<Image>();
    const RawImage* raw = object.GetComponent<RawImage>();
    const bool drawn = (image && Visible(*image)) || (raw && raw->IsLive() && raw->color.a > 0.01f);
    if (drawn) {
      // The whole rectangle counts, even for a partly filled image.
      if (const std::optional<UiRect> area = seen(rect))
        graphics.push_back({&object, i, *area, nullptr, {}});
    }
  }

  const auto overlap = [this](const UiRect& a, const UiRect& b) {
    // Each rectangle gives up the tolerance on every side, so an overlap must be deeper than twice
    // that in both x and y. At 2 units, 0 to 10 and 7 to 20 shrink to 2 to 8 and 9 to 18 and pass;
    // 5 to 20 in place of the second would be reported.
    return Intersect(Grown(a, -tolerance), Grown(b, -tolerance)).has_value();
  };
  for (size_t a = 0; a < texts.size(); ++a) {
    // Starting at a + 1 compares each pair once; the caption reported is that of the text drawn
    // earlier.
    for (size_t b = a + 1; b < texts.size(); ++b) {
      if (!overlap(texts[a].area, texts[b].area)) continue;
      findings.push_back(
          {"overlaps", PathOf(*texts[a].object), PathOf(*texts[b].object), texts[a].caption});
    }
    for (const Seen& graphic : graphics) {
      const Seen& text = texts[a];
      if (IsAncestor(*graphic.object, *text.object) || !overlap(text.area, graphic.area)) continue;
      if (graphic.order > text.order) {
        findings.push_back(
            {"is covered by", PathOf(*text.object), PathOf(*graphic.object), text.caption});
      } else if (!Holds(Grown(graphic.area, tolerance), text.area)) {
        // With a tolerance of 2, letters reaching 301 on a graphic that ends at 300 are accepted,
        // and letters reaching 305 are reported.
        findings.push_back(
            {"runs over the edge of", PathOf(*text.object), PathOf(*graphic.object), text.caption});
      }
    }
  }
  return findings;
}

std::string LayoutCheck::Describe(const std::vector<Finding>& findings) {
  std::string out;
  for (const Finding& finding : findings) {
    out += finding.element + " (" + finding.caption + ") " + finding.fault;
    if (!finding.other.empty()) out += " " + finding.other;
    out += "\n";
  }
  return out;
}

}  // namespace engine
