#pragma once

#include <tuple>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "engine/SceneObject.h"
#include "engine/animation/Animation.h"
#include "engine/render/Camera.h"

namespace lightfoot {

// Presents a clue as a model assembled from pieces. A clue template is an object with an
// Animation whose first child holds the pieces, each with an Animation carrying the clip
// "ClueCombined". Show copies the template under this object, makes the pieces appear one after
// another (`combineDelay` apart, scaled game time) and then plays the whole clue's animation.
// At most one clue is on show; each Show replaces it and restarts the assembly.
class ClueRenderer final : public engine::ComponentOf<ClueRenderer> {
 public:
  engine::Handle<engine::Camera> cam;  // renders the clue model (scene wiring only)
  engine::Handle<engine::SceneObject> clue;
  engine::Handle<engine::Animation> anim;
  std::vector<engine::Handle<engine::Animation>> animations;
  float combineDelay = 0.25f;

  // Shows a clue template with all its pieces; null removes the clue on show.
  void Show(const engine::SceneObject* clueTemplate);
  // Shows only piece number `part` (from 0) of the template, moved to the centre.
  void Show(const engine::SceneObject* clueTemplate, int part);

  auto HandleFields() { return std::tie(cam, clue, anim, animations); }

 private:
  void ShowPieces(const engine::SceneObject* clueTemplate, int part);
  engine::Routine CombineClue();
};

}  // namespace lightfoot
