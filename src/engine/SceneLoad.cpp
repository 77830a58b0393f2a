/*
 * Runs a list of build steps, at most one a call, then activates the finished tree in a later
 * call; next_ and done_ carry the state between calls.
 */
#include "engine/SceneLoad.h"

#include "engine/Transform.h"

namespace engine {

float SceneLoadOperation::Progress() const {
  if (done_) return 1.f;
  if (steps_.empty()) return 0.9f;
  // With 3 of 4 steps run this gives 0.675.
  return 0.9f * static_cast<float>(next_) / static_cast<float>(steps_.size());
}

const std::string& SceneLoadOperation::CurrentStepName() const {
  static const std::string none;
  return next_ < steps_.size() ? steps_[next_].name : none;
}

void SceneLoadOperation::Advance() {
  if (done_) return;
  if (next_ < steps_.size()) {
    if (steps_[next_].ready && !steps_[next_].ready()) return;
    // The index moves first: a step that throws is not run again in the next frame.
    Step& step = steps_[next_++];
    if (step.run) step.run(*this);
    return;
  }
  if (!allowSceneActivation) return;
  done_ = true;
  SceneObject* root = root_.Get();
  if (root) root->SetActive(true);
  // Follows the root's activation, because a parent that is still inactive would make the moved
  // object inactive for a moment.
  for (auto& moving : moving_) {
    if (SceneObject* object = moving.Get(); object && root)
      object->GetTransform().SetParent(&root->GetTransform(), true);
  }
  moving_.clear();
  if (onActivated) onActivated();
}

}  // namespace engine
