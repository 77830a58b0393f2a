#pragma once

#include <memory>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "engine/Subscription.h"

#include "ecs/Systems.h"
#include "ecs/World.h"

#include "services/Advertisement.h"

namespace engine {
class Animation;
}

namespace lightfoot {

class AnalyticEvents;
class FirebaseManager;
class GameData;
class GameManager;
class ObjectPool;
class RunState;
class SoundManager;
class UIManager;

// The game scene's entry. When the scene starts it builds the ECS world, registers the frame
// run-systems in their fixed order, starts the services and managers in a fixed order and puts
// the game into the Start state; each frame it runs the group; on destruction it tears the world
// down.
class Startup final : public engine::ComponentOf<Startup> {
 public:
  Startup() = default;
  // A copy carries the scene references, never the world or the group of the original.
  Startup(const Startup& other);

  std::unique_ptr<ecs::World> world;
  std::unique_ptr<ecs::Systems> updateSystems;
  engine::Handle<engine::Animation> splash;
  engine::Handle<UIManager> ui;
  engine::Handle<GameData> gameData;
  engine::Handle<GameManager> gameManager;
  engine::Handle<SoundManager> soundManager;
  engine::Handle<AnalyticEvents> analyticEvents;
  engine::Handle<ObjectPool> pool;
  engine::Handle<FirebaseManager> firebase;
  // What the run-systems share about the run in progress; injected into them beside the managers.
  engine::Handle<RunState> runState;

  // When the remote configuration was fetched before the start sequence subscribed to the fetch
  // event (the loading scene waits for that fetch), apply it once at that point so the fetched
  // values are not lost until the next fetch.
  bool applyEarlierFetch = true;

  // Applies the fetched remote-configuration values to the running game and reports them.
  void ApplyRemoteConfig();
  // Reports interstitial openings to analytics.
  void OnAdvertisementOpen(const Advertisement::Placement& placement);

  // Whether the start sequence has finished (the state is Start and the group runs).
  bool IsStarted() const { return started_; }

  void OnCreate() override;
  void OnFrame() override;
  void OnDestroy() override;
  void OnAppFocus(bool focus) override;
  void RemapHandles(const engine::RemapTable& table) override;

 private:
  engine::Routine StartSequence();
  void Teardown();

  bool started_ = false;
  engine::Subscription fetchSubscription_;
  engine::Subscription openSubscription_;
};

}  // namespace lightfoot
