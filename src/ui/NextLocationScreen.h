#pragma once

#include <string>
#include <tuple>
#include <vector>

#include "engine/Handle.h"
#include "engine/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include "ui/ClueRenderer.h"
#include "ui/ClueWordLetter.h"
#include "ui/UIScreen.h"

namespace lightfoot {

// Shown after the last level of a location: the whole clue word of the location and the icon of
// the next one; continue moves on to it.
class NextLocationScreen final : public ScreenOf<NextLocationScreen> {
 public:
  static constexpr const char* Name = "NextLocationScreen";

  engine::Handle<engine::Image> locationIcon;
  // The scene's clue model; the scene shows it when the screen opens, this code never does.
  engine::Handle<ClueRenderer> clueRenderer;
  engine::Handle<engine::Text> locationName;     // the next location's name
  engine::Handle<engine::SceneObject> clueWord;  // the row of letter cells
  engine::Handle<engine::SceneObject> clueWordLetterPrefab;
  std::vector<engine::Handle<ClueWordLetter>> clueWordLetters;
  float letterSpacing = 110.f;  // reference units between two cells
  auto HandleFields() {
    return std::tie(locationIcon, clueRenderer, locationName, clueWord, clueWordLetterPrefab,
                    clueWordLetters);
  }

  void Open() override;
  void Close() override;
  void UpdateClueWord();
  // The continue button.
  void Continue();
};

}  // namespace lightfoot
