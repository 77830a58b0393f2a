#pragma once

#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "services/AnalyticEvents.h"
#include "services/FirebaseManager.h"
#include "services/ServiceSettings.h"
#include "support/EngineFixture.h"

namespace testsupport {

// Brings the local service suite up in a headless engine: settings with no remote source unless a
// test gives one, no crash handler, files in the fixture's data folder. Other areas' tests use it
// to see crash keys (which are only written once the suite has started) and analytics events.
class ServicesFixture : public EngineFixture {
 protected:
  ServicesFixture() { lightfoot::FirebaseManager::Shutdown(); }
  ~ServicesFixture() override {
    lightfoot::FirebaseManager::Shutdown();
    engine_.reset();
  }

  // Configures the suite and adds the two service components to a scene object (not initialised).
  void AddServices(lightfoot::ServiceSettings settings = {}) {
    lightfoot::FirebaseManager::Configure(settings, dataDir_.Path().string(), "1.2.3-test",
                                          /*installCrashHandler=*/false);
    engine::SceneObject* object = Scene().CreateObject("Services");
    firebase = object->AddComponent<lightfoot::FirebaseManager>();
    analytics = object->AddComponent<lightfoot::AnalyticEvents>();
  }

  // Steps frames until `condition` holds, giving the suite's workers real time between frames.
  bool StepUntil(const std::function<bool()>& condition, int maxFrames = 600) {
    for (int frame = 0; frame < maxFrames; ++frame) {
      if (condition()) return true;
      Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return condition();
  }

  // AddServices, Initialize both, and step until the suite has started and fetched.
  bool StartServices(lightfoot::ServiceSettings settings = {}) {
    AddServices(std::move(settings));
    firebase->Initialize();
    analytics->Initialize();
    return StepUntil([] { return lightfoot::FirebaseManager::IsFetchedRemoteConfig(); });
  }

  // The JSON lines of an analytics file in the data folder; none when it does not exist.
  // Parameters keep the order they were written in.
  std::vector<nlohmann::ordered_json> AnalyticsLines(
      const std::string& fileName = "analytics.jsonl") {
    std::vector<nlohmann::ordered_json> lines;
    std::ifstream in(dataDir_ / fileName);
    for (std::string line; std::getline(in, line);) {
      lines.push_back(nlohmann::ordered_json::parse(line));
    }
    return lines;
  }

  lightfoot::FirebaseManager* firebase = nullptr;
  lightfoot::AnalyticEvents* analytics = nullptr;
};

}  // namespace testsupport
