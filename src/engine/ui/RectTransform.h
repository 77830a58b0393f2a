#pragma once

#include <glm/vec2.hpp>

#include "engine/Component.h"

namespace engine {

// An axis-aligned rectangle in reference units (origin bottom-left).
struct UiRect {
  glm::vec2 min{0.f};
  glm::vec2 max{0.f};

  glm::vec2 Size() const { return max - min; }
  glm::vec2 Center() const { return (min + max) * 0.5f; }
  bool Contains(glm::vec2 point) const {
    return point.x >= min.x && point.x <= max.x && point.y >= min.y && point.y <= max.y;
  }
  bool operator==(const UiRect&) const = default;
};

// Places a UI element inside its parent's rectangle. Anchors are fractions of the parent
// (0,0 bottom-left to 1,1 top-right); with both anchors at one point the element has `sizeDelta`
// as its size and `anchoredPosition` moves its pivot from that point; with spread anchors the
// element stretches and `sizeDelta` is added to the anchored area. The pivot is a fraction of the
// element's own size. The top of the tree is the Canvas, which covers the reference resolution.
// The object's Transform scale (x and y) scales the element around its pivot, so scale
// animations of UI work; rotation is not applied to UI.
class RectTransform final : public ComponentOf<RectTransform> {
 public:
  glm::vec2 anchorMin{0.5f};
  glm::vec2 anchorMax{0.5f};
  glm::vec2 pivot{0.5f};
  glm::vec2 anchoredPosition{0.f};
  glm::vec2 sizeDelta{100.f};

  // Anchors and offsets that fill the parent completely.
  void Stretch() {
    anchorMin = {0.f, 0.f};
    anchorMax = {1.f, 1.f};
    sizeDelta = {0.f, 0.f};
    anchoredPosition = {0.f, 0.f};
  }

  // The rectangle in the parent's unscaled space, before the transform's scale.
  UiRect LocalRect(const UiRect& parent) const;
  // The rectangle in reference units, after the scales of this element and its parents.
  UiRect WorldRect() const;
  // The parent element (nullptr at the top of a UI tree).
  RectTransform* ParentRect() const;

  // How the element's own space maps to reference units: world = origin + point * scale; `rect`
  // is the element in its own space. Children are laid out inside `rect`.
  struct Placement {
    UiRect rect;
    glm::vec2 origin{0.f};
    glm::vec2 scale{1.f};
    UiRect ToWorld(const UiRect& local) const {
      return {origin + local.min * scale, origin + local.max * scale};
    }
  };
  Placement Place() const;
};

}  // namespace engine
