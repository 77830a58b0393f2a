#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "engine/Handle.h"
#include "engine/SceneObject.h"

#include "ui/ClueWordLetter.h"

namespace lightfoot {

// The row of letter cells that spells a clue word, on the level-complete and the next-location
// screens: one copy of a hidden prefab cell per character, `spacing` apart and centred under
// the row object. Made for one call from the screen's handles, so it keeps plain pointers.
struct ClueWordRow {
  engine::SceneObject* row = nullptr;
  engine::SceneObject* prefab = nullptr;
  float spacing = 110.f;

  // Destroys the cells of an earlier fill.
  static void Clear(std::vector<engine::Handle<ClueWordLetter>>& cells);
  // Whether there is a row in a scene and a prefab to fill it from.
  bool IsReady() const;
  // Scales the row and adds one cell per character of `word` to `cells`; `setUp` gives each new
  // cell its content (by character index) before it is shown. Nothing when not ready.
  void Fill(std::vector<engine::Handle<ClueWordLetter>>& cells, const std::string& word,
            float scale, const std::function<void(size_t, ClueWordLetter&)>& setUp) const;
};

}  // namespace lightfoot
