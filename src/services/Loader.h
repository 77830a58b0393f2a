#pragma once

#include <functional>
#include <memory>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "engine/SceneLoad.h"
#include "engine/SceneObject.h"
#include "engine/ui/Slider.h"

namespace lightfoot {

// The one component of the loading scene. It starts the load of the game scene (held back),
// shows a bar that moves smoothly instead of jumping with the load's steps, waits until the
// service suite has started and fetched the remote configuration, and then lets the game scene
// take over, moving the service's object into it. A failed fetch counts as fetched (it ends on
// its own time-out); a service that never reports at all would hold the app on this scene, so
// after `readinessTimeout` the loader goes on without it.
class Loader final : public engine::ComponentOf<Loader> {
 public:
  // Starts the load of the next scene (the game scene), with its activation held back.
  std::function<std::shared_ptr<engine::SceneLoadOperation>()> loadNextScene;

  std::shared_ptr<engine::SceneLoadOperation> operation;
  engine::Handle<engine::Slider> progressBar;
  engine::Handle<engine::SceneObject> connectionPopup;  // hidden when loading may go on
  bool isLoading = false;
  bool isReady = false;
  float currentValue = 0.f;  // shown by the bar
  float targetValue = 0.f;   // the real progress, scaled to 0..1
  // While the real progress is at or below this, the bar creeps towards it ...
  float smoothPercentage = 0.4f;
  float smoothPercentageMultiplier = 0.025f;  // ... at this many bar units per second
  // Bar units per second towards the real progress once that is above smoothPercentage.
  float progressAnimationMultiplier = 0.25f;
  // Seconds of real time from the start after which loading goes on without the services; longer
  // than the fetch's own time-out (10 s), so a failed fetch ends the wait first.
  float readinessTimeout = 15.f;
  // The frames are fixed steps (headless, the bot, a replay): once the bar is full the loader
  // waits in that frame for services still starting, at most `readinessTimeout` of wall time,
  // instead of frame by frame. Such a run then reaches the game scene in the same frame on any
  // machine, however late the services' workers are scheduled.
  bool waitForServicesInFrame = false;

  void OnStart() override;
  void OnFrame() override;
  // Hides the pop-up, stops the readiness wait and lets the activation happen once the bar is
  // full.
  void ContinueLoading();

 private:
  engine::Routine LoadRoutine();
  engine::Routine ReadinessRoutine();
  engine::Routine ReadinessTimeout();
};

}  // namespace lightfoot
