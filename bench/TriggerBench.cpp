// The trigger pass of one physics step in a level-sized scene: the player's capsule against the
// volumes of a corridor of obstacles (boxes, spheres, capsules, camera areas), the player
// walking through them so that overlaps begin and end. Every heap allocation goes through the
// counting operator new of CountingAllocator.cpp; a pass that runs allocates nothing once the lists
// have grown.
#include <cstdint>
#include <cstdlib>

#include <benchmark/benchmark.h>

#include "engine/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

#include "CountingAllocator.h"

namespace {

// Counts the contacts so the pass has a listener to call.
class Hazard : public engine::ComponentOf<Hazard> {
 public:
  int contacts = 0;
  void OnTriggerContact(engine::Collider&) override { ++contacts; }
};

void BM_TriggerPass(benchmark::State& state) {
  engine::Engine engine(engine::EngineSettings{});
  engine.GetPhysics().SetActorTag("Player");
  engine::Scene& scene = engine.GetScene();
  engine::SceneObject* player = scene.CreateObject("Player");
  player->tag = "Player";
  engine::Collider::AddCapsule(*player, 0.3f, 1.8f);
  const int obstacles = int(state.range(0));
  for (int i = 0; i < obstacles; ++i) {
    engine::SceneObject* obstacle = scene.CreateObject("Obstacle");
    obstacle->GetTransform().localPosition = {0.f, 0.f, 4.f * float(i)};
    for (int part = 0; part < 4; ++part) {
      engine::SceneObject* piece = scene.CreateObject("Part", &obstacle->GetTransform());
      piece->GetTransform().localPosition = {float(part) - 1.5f, 0.5f * float(part), 0.f};
      switch (part) {
        case 0:
          engine::Collider::AddBox(*piece, {0.2f, 3.f, 0.2f});
          break;
        case 1:
          engine::Collider::AddSphere(*piece, 0.4f);
          break;
        case 2:
          engine::Collider::AddCapsule(*piece, 0.2f, 2.f, 0);
          break;
        default:
          engine::Collider::AddArea(*piece, {glm::vec3(-1, -1, 0), glm::vec3(-1, 1, 0),
                                             glm::vec3(1, 1, 0), glm::vec3(1, -1, 0)});
      }
      piece->AddComponent<Hazard>();
    }
  }
  engine::PhysicsWorld& world = engine.GetPhysics();
  const float corridor = 4.f * float(obstacles);
  float z = 0.f;
  auto stepPlayer = [&] {
    z += 0.1f;
    if (z > corridor) z = 0.f;
    player->GetTransform().localPosition = {0.f, 0.f, z};
  };
  // One walk through the corridor lets every list reach its size.
  for (int i = 0; i < int(corridor / 0.1f) + 2; ++i) {
    stepPlayer();
    world.RunTriggerPass();
  }
  const std::uint64_t before = bench::AllocationCount();
  std::uint64_t passes = 0;
  for (auto _ : state) {
    stepPlayer();
    world.RunTriggerPass();
    ++passes;
  }
  state.counters["allocs_per_pass"] =
      benchmark::Counter(double(bench::AllocationCount() - before) / double(passes ? passes : 1));
  state.counters["volumes"] = double(world.ColliderCount());
}
BENCHMARK(BM_TriggerPass)->Arg(15)->Arg(60);

}  // namespace

BENCHMARK_MAIN();
