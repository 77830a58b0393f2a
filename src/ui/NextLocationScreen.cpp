#include "ui/NextLocationScreen.h"

#include "engine/Scene.h"
#include "engine/ui/RectTransform.h"

#include "core/GameManager.h"
#include "util/Extensions.h"

namespace lightfoot {

void NextLocationScreen::Open() {
  UIScreen::Open();
  if (gameManager_) {
    if (Configuration::Location* next = gameManager_->GetNextLocation()) {
      if (engine::Image* icon = locationIcon.Get(); icon && next->icons.size() > 1) {
        icon->picture = next->icons[1];
      }
      if (engine::Text* name = locationName.Get()) {
        name->text = "NEXT: " + Extensions::Upper(next->id);
      }
    }
  }
  UpdateClueWord();
}

void NextLocationScreen::UpdateClueWord() {
  engine::Scene* scene = GetObject().GetScene();
  for (auto& cell : clueWordLetters) {
    if (ClueWordLetter* letter = cell.Get(); letter && scene) scene->Destroy(&letter->GetObject());
  }
  clueWordLetters.clear();
  engine::SceneObject* row = clueWord.Get();
  engine::SceneObject* prefab = clueWordLetterPrefab.Get();
  Configuration::Location* location = gameManager_ ? gameManager_->Location() : nullptr;
  if (!row || !prefab || !scene || !location) return;
  const std::string& word = location->clue;
  const float scale = word.size() >= 16 ? 0.6f : word.size() >= 12 ? 0.7f : 1.f;
  row->GetTransform().localScale = {scale, scale, 1.f};
  const float first = -0.5f * letterSpacing * static_cast<float>(word.size() - 1);
  for (size_t i = 0; i < word.size(); ++i) {
    engine::SceneObject* copy = scene->Instantiate(*prefab, &row->GetTransform());
    ClueWordLetter* letter = copy->GetComponent<ClueWordLetter>();
    if (!letter) continue;
    if (auto* rect = copy->GetComponent<engine::RectTransform>()) {
      rect->anchoredPosition = {first + letterSpacing * static_cast<float>(i), 0.f};
    }
    clueWordLetters.emplace_back(letter);
    letter->Set(std::string(1, word[i]));
    copy->SetActive(true);
  }
}

void NextLocationScreen::Close() { UIScreen::Close(); }

void NextLocationScreen::Continue() {
  if (gameManager_) gameManager_->NextLocation();
}

}  // namespace lightfoot
