#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/RectTransform.h"

namespace engine {

class SceneObject;
class Text;

// Finds the faults a player sees in the live canvases as they stand (at the window's canvas
// size, ReferenceFrame::Current()), with text measured from the fonts' metrics as the renderer
// lays it out:
//   - a text that does not fit its box (too wide or too tall at its size, after any fitting),
//     or whose letters reach outside its box or off the canvas;
//   - two texts whose letters overlap;
//   - a text covered by a visible graphic drawn after it, or running over the edge of one drawn
//     before it (a graphic behind a text must hold all of it, as a button holds its caption);
//     the text's own parents are its background and never count.
// What a mask clips away is not seen and not checked; invisible graphics (alpha 0, such as
// click areas) do not count.
struct LayoutCheck {
  struct Finding {
    std::string fault;    // "does not fit its box", "overlaps", ...
    std::string element;  // the path of the text, from its canvas
    std::string other;    // the path of the other element, when there is one
    std::string caption;  // the caption measured
  };
  // The caption measured for a text in place of its own (longer captions of another language,
  // for example); empty: the text's own.
  std::function<std::string(const Text&)> caption;
  float tolerance = 2.f;  // reference units an edge may pass another by (rounding, anti-aliasing)

  std::vector<Finding> Run() const;
  // "Start/Menu/Prompt (TAP TO PLAY) overlaps Start/Menu/More" lines, one per finding.
  static std::string Describe(const std::vector<Finding>& findings);
  // The path of an object from its canvas, for messages.
  static std::string PathOf(const SceneObject& object);
};

}  // namespace engine
