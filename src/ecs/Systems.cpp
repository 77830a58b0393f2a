/*
 * Sorts added systems by role and drives them through Init, Run and Destroy, while state_ only
 * moves forward. A nested group sits in the same role lists as other systems, so its parent's
 * calls carry it through each phase.
 */
#include "ecs/Systems.h"

namespace ecs {

Systems::Systems(World& world) { System::world_ = &world; }

Systems::~Systems() = default;

System& Systems::Add(std::unique_ptr<System> system) {
  Check(system != nullptr, "Add of a null system");
  Check(state_ == State::Building, "Add after Systems::Init");
  if (auto* group = dynamic_cast<Systems*>(system.get())) {
    Check(group->state_ == State::Building, "a nested group is added before its own Init");
  }
  System& result = *system;
  // A system with several roles enters several lists; these pointers do not own it, systems_ does.
  if (auto* init = dynamic_cast<InitSystem*>(system.get())) initSystems_.push_back(init);
  if (auto* run = dynamic_cast<RunSystem*>(system.get())) runSystems_.push_back(run);
  if (auto* destroy = dynamic_cast<DestroySystem*>(system.get()))
    destroySystems_.push_back(destroy);
  systems_.push_back(std::move(system));
  return result;
}

void Systems::Init() {
  Check(state_ == State::Building, "Systems::Init runs once");
  // Set before any system's Init() runs, so an Add or Inject made from there stops at its check.
  state_ = State::Running;
  std::vector<detail::Injection> injections = inherited_;
  injections.insert(injections.end(), injections_.begin(), injections_.end());
  World& world = GetWorld();
  for (const std::unique_ptr<System>& system : systems_) {
    if (auto* group = dynamic_cast<Systems*>(system.get())) {
      // The group's own Init, called from the loop below, puts these objects ahead of its own and
      // binds its members itself.
      group->inherited_ = injections;
      continue;
    }
    system->world_ = &world;
    for (SystemField* field : system->fields_) field->Bind(world, injections);
  }
  for (InitSystem* system : initSystems_) system->Init();
}

void Systems::Run() {
  Check(state_ == State::Running, "Systems::Run before Init or after Destroy");
  for (RunSystem* system : runSystems_) system->Run();
  World& world = GetWorld();
  for (const OneFrameType& oneFrame : oneFrameTypes_) oneFrame.removeAll(world);
}

void Systems::Destroy() {
  // The state moves on even when Init never ran, so the group can no longer be initialised
  // afterwards.
  const bool initialised = state_ == State::Running;
  state_ = State::Destroyed;
  if (!initialised) return;
  for (auto system = destroySystems_.rbegin(); system != destroySystems_.rend(); ++system) {
    (*system)->Destroy();
  }
}

}  // namespace ecs
