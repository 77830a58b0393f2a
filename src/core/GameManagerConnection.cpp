// The connection check: while a connection is required and the first-run questions are answered,
// the probe address is fetched once per second and the result decides whether play may go on.
#include "engine/Engine.h"
#include "engine/WebRequest.h"

#include "core/GameManager.h"
#include "util/WebRequestAwaiter.h"

namespace lightfoot {

namespace {
constexpr float ProbeTimeoutSeconds = 5.f;
constexpr float PassPauseSeconds = 1.f;
}  // namespace

void GameManager::StartConnectionCheck() { StartRoutine(ConnectionCheckLoop(), "ConnectionCheck"); }

engine::Routine GameManager::ConnectionCheckLoop() {
  while (true) {
    if (!internetRequired) {
      SetInternetConnection(ConnectionOrTestValue(true));
      co_await engine::WaitForSecondsRealtime{PassPauseSeconds};
    } else if (checkInternetConnection) {
      auto request = engine::WebRequest::Get(connectionProbeUrl, ProbeTimeoutSeconds,
                                             engine::Engine::Current().SharedQueue());
      co_await GetAwaiter(request);
      SetInternetConnection(
          ConnectionOrTestValue(request->GetResult() == engine::WebRequest::Result::Success));
      co_await engine::WaitForSecondsRealtime{PassPauseSeconds};
    } else {
      co_await engine::WaitForSecondsRealtime{PassPauseSeconds};
      SetInternetConnection(ConnectionOrTestValue(true));
    }
  }
}

}  // namespace lightfoot
