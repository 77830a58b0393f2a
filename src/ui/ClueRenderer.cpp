/*
 * Swaps the clue on show for a copy of a template and assembles it piece by piece in a routine.
 * ShowPieces fills the handles that CombineClue later walks by index, so the list has to be
 * complete before the routine starts.
 */
#include "ui/ClueRenderer.h"

#include "engine/Scene.h"
#include "engine/Transform.h"

namespace lightfoot {

namespace {
constexpr const char* CombineRoutineName = "CombineClue";
constexpr const char* PieceClip = "ClueCombined";
}  // namespace

void ClueRenderer::Show(const engine::SceneObject* clueTemplate) { ShowPieces(clueTemplate, -1); }

void ClueRenderer::Show(const engine::SceneObject* clueTemplate, int part) {
  ShowPieces(clueTemplate, part);
}

void ClueRenderer::ShowPieces(const engine::SceneObject* clueTemplate, int part) {
  engine::Scene* scene = GetObject().GetScene();
  if (engine::SceneObject* shown = clue.Get()) scene->Destroy(shown);
  clue = {};
  anim = {};
  animations.clear();
  if (clueTemplate) {
    engine::SceneObject* copy = scene->Instantiate(*clueTemplate, &GetTransform(), false);
    copy->SetActive(true);
    clue = copy;
    anim = copy->GetComponent<engine::Animation>();
    const auto& children = copy->GetTransform().Children();
    if (!children.empty()) {
      const std::vector<engine::Transform*> pieces = children[0]->Children();
      for (size_t i = 0; i < pieces.size(); ++i) {
        engine::SceneObject& piece = pieces[i]->GetObject();
        // A negative part means all pieces. A part past the last piece hides them all and leaves
        // the list empty.
        if (part < 0) {
          animations.emplace_back(piece.GetComponent<engine::Animation>());
        } else if (static_cast<int>(i) == part) {
          pieces[i]->localPosition = {0.f, 0.f, 0.f};
          animations.emplace_back(piece.GetComponent<engine::Animation>());
        } else {
          piece.SetActive(false);
        }
      }
    }
  }
  // A routine left over from the previous clue would go on through the refilled list and play the
  // new pieces too early.
  StopRoutine(CombineRoutineName);
  StartRoutine(CombineClue(), CombineRoutineName);
}

engine::Routine ClueRenderer::CombineClue() {
  for (auto& piece : animations) {
    // Scaled to nothing, a piece stays out of sight until its clip plays.
    if (engine::Animation* animation = piece.Get()) animation->GetTransform().localScale = {};
  }
  for (size_t i = 0; i < animations.size(); ++i) {
    // Four pieces at 0.25 s start at 0.25, 0.5, 0.75 and 1 s, and the whole clue follows at 1.5 s.
    co_await engine::WaitForSeconds{combineDelay};
    if (engine::Animation* animation = animations[i].Get()) animation->Play(PieceClip);
  }
  co_await engine::WaitForSeconds{combineDelay};
  co_await engine::WaitForSeconds{combineDelay};
  if (engine::Animation* whole = anim.Get()) whole->Play();
}

}  // namespace lightfoot
