#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"

namespace engine {
class Collider;
class Image;
class ParticleEffect;
class Text;
template <class T>
class FieldTable;
}  // namespace engine

namespace lightfoot {

// A gift of a gift level, worth `Reward` coins (the final gift shows its own look and +0).
class Gift : public engine::ComponentOf<Gift> {
 public:
  // The settings a template file gives.
  static void DescribeFields(engine::FieldTable<Gift>& table);
  engine::Handle<engine::Text> label;
  engine::Handle<engine::ParticleEffect> splash;
  engine::Handle<engine::SceneObject> gift;
  engine::Handle<engine::SceneObject> final;
  std::vector<engine::Handle<engine::Image>> icons;  // part of the template; not read
  bool hit = false;

  bool IsFinal() const { return isFinal_; }
  int Reward() const { return reward_; }

  void Setup(bool isFinal, int reward);

  void OnTriggerContact(engine::Collider& other) override;

 private:
  bool isFinal_ = false;
  int reward_ = 0;
};

}  // namespace lightfoot
