#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Routine.h"

namespace lightfoot {

class GameManager;

// The connection check of the level flow: one loop, started by GameManager::Initialize, that
// runs until its object goes. While a connection is required and the first-run questions are
// answered, it fetches the probe address once per second (5 s time-out) and hands the result to
// the game manager's InternetConnection, which decides whether play may go on; otherwise it
// reports a connection once per second. The waits are real time.
class ConnectionCheck final : public engine::ComponentOf<ConnectionCheck> {
 public:
  bool internetRequired = false;         // remote switch: whether play needs a connection
  bool checkInternetConnection = false;  // set once terms and consent are stored: probe now
  bool testConnection = false;           // test control: force the connection state below
  bool isTestConnected = true;           // test control: the forced connection state
  // Address fetched by the check; comes from the settings file.
  std::string connectionProbeUrl;

  // Starts the loop for `manager` (again from the start when it runs already).
  void StartConnectionCheck(GameManager& manager);

 private:
  engine::Routine ConnectionCheckLoop();
  bool ConnectionOrTestValue(bool connected) const {
    return testConnection ? isTestConnected : connected;
  }

  engine::Handle<GameManager> gameManager_;
};

}  // namespace lightfoot
