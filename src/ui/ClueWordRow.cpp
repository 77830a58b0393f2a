/*
 * Turns a word into a centred row of prefab copies and takes such a row down again. Fill only
 * appends to the handles it is given, so a caller that refills a row has to call Clear first.
 */
#include "ui/ClueWordRow.h"

#include "engine/Scene.h"
#include "engine/ui/RectTransform.h"

namespace lightfoot {

void ClueWordRow::Clear(std::vector<engine::Handle<ClueWordLetter>>& cells) {
  for (const auto& cell : cells) {
    ClueWordLetter* letter = cell.Get();
    engine::Scene* scene = letter ? letter->GetObject().GetScene() : nullptr;
    if (scene) scene->Destroy(&letter->GetObject());
  }
  cells.clear();
}

bool ClueWordRow::IsReady() const { return row && prefab && row->GetScene(); }

void ClueWordRow::Fill(std::vector<engine::Handle<ClueWordLetter>>& cells, const std::string& word,
                       float scale,
                       const std::function<void(size_t, ClueWordLetter&)>& setUp) const {
  if (!IsReady()) return;
  engine::Scene& scene = *row->GetScene();
  row->GetTransform().localScale = {scale, scale, 1.f};
  // Puts the middle of the row at 0: three letters 110 apart sit at -110, 0 and 110.
  const float first = -0.5f * spacing * static_cast<float>(word.size() - 1);
  for (size_t i = 0; i < word.size(); ++i) {
    engine::SceneObject* copy = scene.Instantiate(*prefab, &row->GetTransform());
    ClueWordLetter* letter = copy->GetComponent<ClueWordLetter>();
    if (!letter) continue;
    if (auto* rect = copy->GetComponent<engine::RectTransform>()) {
      rect->anchoredPosition = {first + spacing * static_cast<float>(i), 0.f};
    }
    cells.emplace_back(letter);
    // The content goes in before the copy is activated, so a cell does not appear with the
    // prefab's own letter.
    setUp(i, *letter);
    copy->SetActive(true);
  }
}

}  // namespace lightfoot
