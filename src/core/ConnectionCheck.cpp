#include "core/ConnectionCheck.h"

#include "engine/Engine.h"
#include "engine/WebRequest.h"

#include "core/GameManager.h"
#include "util/WebRequestAwaiter.h"

namespace lightfoot {

namespace {
constexpr const char* LoopName = "ConnectionCheck";
constexpr float ProbeTimeoutSeconds = 5.f;
constexpr float PassPauseSeconds = 1.f;
}  // namespace

void ConnectionCheck::StartConnectionCheck(GameManager& manager) {
  gameManager_ = &manager;
  StopRoutine(LoopName);
  StartRoutine(ConnectionCheckLoop(), LoopName);
}

engine::Routine ConnectionCheck::ConnectionCheckLoop() {
  // The game manager lives beside the check; the loop ends with whichever goes first.
  while (GameManager* manager = gameManager_.Get()) {
    if (!internetRequired) {
      manager->SetInternetConnection(ConnectionOrTestValue(true));
      co_await engine::WaitForSecondsRealtime{PassPauseSeconds};
    } else if (checkInternetConnection) {
      auto request = engine::WebRequest::Get(connectionProbeUrl, ProbeTimeoutSeconds,
                                             engine::Engine::Current().SharedQueue());
      co_await GetAwaiter(request);
      if (GameManager* live = gameManager_.Get()) {
        live->SetInternetConnection(
            ConnectionOrTestValue(request->GetResult() == engine::WebRequest::Result::Success));
      }
      co_await engine::WaitForSecondsRealtime{PassPauseSeconds};
    } else {
      co_await engine::WaitForSecondsRealtime{PassPauseSeconds};
      if (GameManager* live = gameManager_.Get()) {
        live->SetInternetConnection(ConnectionOrTestValue(true));
      }
    }
  }
}

}  // namespace lightfoot
