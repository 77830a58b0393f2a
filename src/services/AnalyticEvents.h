#pragma once

#include <string>

#include "engine/Component.h"

#include "services/EventValue.h"

namespace lightfoot {

// The event call of the whole game: each event goes to the first analytics service (through
// FirebaseManager, which holds it until the suite has started), to the second analytics service
// when that is present, and to the log. Also sends the launch event once the suite is up.
class AnalyticEvents : public engine::ComponentOf<AnalyticEvents> {
 public:
  using Parameters = EventParameters;

  // Called by the start-up right after FirebaseManager::Initialize. Starts a routine that waits
  // for the suite, then reports "install_app" on the first launch (and stores "initialLaunch") or
  // "start_app" on every later one.
  void Initialize();

  static bool IsInitialized();

  // Logs "Report event: <name>".
  static void ReportEvent(const std::string& name);
  // Logs "Report event: <name> ( " + " <key> = <value> " per parameter + " )".
  static void ReportEvent(const std::string& name, const Parameters& parameters);

  // The stored-settings key that marks that the game has been launched before.
  static constexpr const char* InitialLaunchKey = "initialLaunch";

 private:
  engine::Routine LaunchRoutine();
};

}  // namespace lightfoot
