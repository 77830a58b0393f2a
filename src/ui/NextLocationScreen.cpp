/*
 * Shows the next location's icon and name together with the clue word of the location still
 * current, then moves the game on when asked to continue.
 */
#include "ui/NextLocationScreen.h"

#include "core/GameManager.h"
#include "ui/ClueWordRow.h"
#include "ui/LocalizedText.h"
#include "ui/LocationLook.h"
#include "util/Extensions.h"

namespace lightfoot {

void NextLocationScreen::Open() {
  UIScreen::Open();
  if (gameManager_) {
    if (Configuration::Location* next = gameManager_->GetNextLocation()) {
      if (engine::Image* icon = locationIcon.Get()) ShowLocationIcon(*icon, *next, 1);
      if (engine::Text* name = locationName.Get()) {
        const Caption place = Caption::Content(Extensions::Upper(next->id));
        SetCaption(*name, Caption("next_location.next", place.Text()));
      }
    }
  }
  // The word is read from the current location, so the screen has to open before NextLocation is
  // called.
  UpdateClueWord();
}

void NextLocationScreen::UpdateClueWord() {
  // Cleared before the checks, so a missing location leaves an empty row rather than the last
  // word.
  ClueWordRow::Clear(clueWordLetters);
  const ClueWordRow row{clueWord.Get(), clueWordLetterPrefab.Get(), letterSpacing};
  Configuration::Location* location = gameManager_ ? gameManager_->Location() : nullptr;
  if (!row.IsReady() || !location) return;
  const std::string& word = location->clue;
  // Longer words get smaller cells: 11 letters keep full size, 12 to 15 take 0.7, and 16 or more
  // take 0.6.
  const float scale = word.size() >= 16 ? 0.6f : word.size() >= 12 ? 0.7f : 1.f;
  row.Fill(clueWordLetters, word, scale,
           [&word](size_t i, ClueWordLetter& letter) { letter.Set(std::string(1, word[i])); });
}

void NextLocationScreen::Close() { UIScreen::Close(); }

void NextLocationScreen::Continue() {
  if (gameManager_) gameManager_->NextLocation();
}

}  // namespace lightfoot
