#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "services/AdNetwork.h"
#include "services/PushMessaging.h"

namespace lightfoot {

// The settings of the local service layers that stand in for the hosted services and the ad
// network. They come from "settings.json" in the content folder, overlaid key by key by
// "settings.json" in the data folder when the player or a developer keeps one there. The values
// below are used for keys neither file gives; they match the shipped file, except that without a
// file there is no remote-configuration source (the fetch then fails and the defaults stay) and
// no challenge key (challenge codes are then off).
class ServiceSettings {
 public:
  static constexpr const char* FileName = "settings.json";
  // A settings file of a few dozen lines; anything this large is not one.
  static constexpr std::uintmax_t MaxFileBytes = 1024 * 1024;

  // The ad network's test units, one per kind of advertisement.
  struct AdTestUnits {
    std::string banner = "lightfoot-test-banner";
    std::string interstitial = "lightfoot-test-interstitial";
    std::string rewarded = "lightfoot-test-rewarded";
    std::string rewardedInterstitial = "lightfoot-test-rewarded-interstitial";
  };

  // Where the remote configuration is fetched from: an https address, or a file path. A relative
  // path is resolved against the folder of the settings file that names it.
  std::string remoteConfigSource;
  float remoteConfigTimeoutSeconds = 10.0f;  // seconds for one fetch over the network

  // Analytics lines are appended to these files in the data folder (plain file names only).
  std::string analyticsFile = "analytics.jsonl";
  bool secondAnalyticsEnabled = true;  // the second analytics service is present
  std::string secondAnalyticsFile = "analytics_second.jsonl";

  // A well-known, always-reachable page; the level flow's connection check fetches it.
  std::string connectionProbeUrl = "https://example.com/";

  // The game's store page (rated well, or the last level done) and the feedback address (rated
  // poorly), opened by the rate reminder and the complete-story screen.
  std::string storeUrl = "https://lightfoot.example.org/store";
  std::string reviewEmail = "feedback@lightfoot.example.org";

  // The key that checks challenge codes (32 hexadecimal digits; none: codes are off) and the
  // address a challenge link starts with (the code follows in its fragment). The key is only
  // in the settings file, never a value of the code.
  std::string challengeKey;
  std::string challengeLink = "https://lightfoot.example.org/play/";

  bool adTestMode = true;  // every ad request uses the test unit of its kind
  AdTestUnits adTestUnits;
  // The local ad network: load latency, fill rate, countdowns of the test ads, revenue.
  AdNetwork::Settings adNetwork;

  // Delivered by the push-messaging layer when it starts, so the notifications can be seen on a
  // desktop; no token means none is delivered.
  std::string pushToken;
  std::vector<PushMessaging::Message> pushMessages;

  // The content folder's file, then the data folder's file on top. A missing content file or a
  // broken file of either folder is reported with a warning naming it; the values read so far stay.
  static ServiceSettings Load(const std::string& contentDir, const std::string& dataDir);

  // Applies the keys present in one settings file. Returns false, with a warning naming the file,
  // when it cannot be read or is not a JSON object; then nothing changes. A key of the wrong type
  // or with an unusable value keeps its previous value, with a warning; unknown keys are reported.
  bool Overlay(const std::string& filePath);
};

}  // namespace lightfoot
