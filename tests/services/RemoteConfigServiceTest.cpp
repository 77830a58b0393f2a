/*
 * Tests how remote configuration values are fetched, activated and read, and how the settings that
 * name their source are loaded. A successful fetch runs through the same chain: defaults first,
 * then FetchAsync, a wait for the finish, and Activate, after which the getters show the fetched
 * values. The source is a file in a temporary folder or a server on this machine. With a worker
 * the tests only sleep and poll; without one they step engine frames to let a web fetch finish.
 */
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

#include <gtest/gtest.h>

#include "engine/Log.h"

#include "services/LocalHttpServer.h"
#include "services/RemoteConfigDefaults.h"
#include "services/RemoteConfigService.h"
#include "services/ServiceSettings.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

namespace {

using lightfoot::RemoteConfigDefaults;
using lightfoot::RemoteConfigService;
using lightfoot::ServiceSettings;
using testsupport::LocalHttpServer;
using testsupport::TempDir;
using namespace std::chrono_literals;

// True means that the fetch ended, not that it worked, so callers check FetchSucceeded themselves.
// The result is false when FetchAsync starts nothing, or when 1000 polls of 5 ms, about 5 s, pass
// without an end.
bool FetchAndWait(RemoteConfigService& service) {
  if (!service.FetchAsync()) return false;
  for (int i = 0; i < 1000 && !service.IsFetchFinished(); ++i) std::this_thread::sleep_for(5ms);
  return service.IsFetchFinished();
}

TEST(RemoteConfigServiceTest, AFailedFetchKeepsTheValuesOfTheLastSuccessfulOne) {
  TempDir dir;
  const std::string file = dir / "remote.json";
  std::ofstream(file) << R"({"Timeout_30sec": true, "swipe_helper": 20})";
  RemoteConfigService service(file, 1.0f);
  service.SetDefaults(RemoteConfigDefaults::Game());

  ASSERT_TRUE(FetchAndWait(service));
  EXPECT_TRUE(service.FetchSucceeded());
  EXPECT_TRUE(service.Activate());
  EXPECT_EQ(service.GetInteger("swipe_helper"), 20);

  // With the file gone the second fetch still runs to its end but fails, so Activate has nothing
  // to apply and the values activated before, true and 20, stay readable.
  std::filesystem::remove(file);
  ASSERT_TRUE(FetchAndWait(service));
  EXPECT_FALSE(service.FetchSucceeded());
  EXPECT_EQ(service.FetchError(), "the file does not exist");
  EXPECT_FALSE(service.Activate()) << "nothing new to activate";
  EXPECT_TRUE(service.GetBoolean("Timeout_30sec"));
  EXPECT_EQ(service.GetInteger("swipe_helper"), 20);
}

TEST(RemoteConfigServiceTest, WrongTypesOrUnknownKeysGiveEmptyValuesAndAWarning) {
  engine::LogCapture log;
  RemoteConfigService service("", 1.0f);
  service.SetDefaults(RemoteConfigDefaults::Game());
  // Three of these reads log a warning each: slowmo as an integer, swipe_helper as a boolean, and
  // the unknown key. Reading slowmo as text logs none, which makes the count exactly 3.
  EXPECT_EQ(service.GetInteger("slowmo"), 0);
  EXPECT_FALSE(service.GetBoolean("swipe_helper"));
  EXPECT_FALSE(service.GetBoolean("no_such_key"));
  EXPECT_EQ(service.GetString("slowmo"), "true") << "any value reads as text";
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 3);
}

TEST(RemoteConfigServiceTest, DestroyingTheServiceEndsAFetchThatIsStillWaiting) {
  LocalHttpServer server("", LocalHttpServer::Mode::Hang);
  {
    RemoteConfigService service(server.Url("/config.json"), 60.0f);
    ASSERT_TRUE(service.FetchAsync());
    // Waits up to 2 s for the server to accept, so that the service is destroyed in the middle of
    // a transfer and not before it began.
    for (int i = 0; i < 400 && server.Connections() == 0; ++i) std::this_thread::sleep_for(5ms);
    ASSERT_EQ(server.Connections(), 1);
    EXPECT_FALSE(service.FetchAsync()) << "one fetch at a time";
  }  // must not wait for the 60 s time-out
  // The server notices the hang-up on its own thread, so the flag can turn true a little after the
  // destructor has returned.
  for (int i = 0; i < 400 && !server.PeerClosed(); ++i) std::this_thread::sleep_for(5ms);
  EXPECT_TRUE(server.PeerClosed());
}

// Without a worker (the browser build): a file is read by FetchAsync itself, and a web address
// finishes on the main thread while the engine drains its queue.
class RemoteConfigWithoutWorkerTest : public testsupport::EngineFixture {};

TEST_F(RemoteConfigWithoutWorkerTest, AFileIsReadAtOnceAndAnAddressInTheFrames) {
  TempDir dir;
  const std::string file = dir / "remote.json";
  std::ofstream(file) << R"({"swipe_helper": 20})";
  RemoteConfigService fromFile(file, 1.0f, false);
  fromFile.SetDefaults(RemoteConfigDefaults::Game());
  ASSERT_TRUE(fromFile.FetchAsync());
  EXPECT_TRUE(fromFile.IsFetchFinished());
  EXPECT_TRUE(fromFile.Activate());
  EXPECT_EQ(fromFile.GetInteger("swipe_helper"), 20);

  LocalHttpServer server(LocalHttpServer::Response("200 OK", R"({"swipe_helper": 40})"));
  RemoteConfigService fromServer(server.Url("/config.json"), 5.0f, false);
  fromServer.SetDefaults(RemoteConfigDefaults::Game());
  ASSERT_TRUE(fromServer.FetchAsync());
  EXPECT_FALSE(fromServer.FetchAsync()) << "one fetch at a time";
  // Each Step lets the engine drain its queue, which is what finishes this fetch; sleeping alone
  // would never end it. The sleep gives the transfer real time, at least 3 s over 600 frames.
  for (int frame = 0; frame < 600 && !fromServer.IsFetchFinished(); ++frame) {
    Step();
    std::this_thread::sleep_for(5ms);
  }
  ASSERT_TRUE(fromServer.IsFetchFinished());
  EXPECT_TRUE(fromServer.FetchSucceeded()) << fromServer.FetchError();
  EXPECT_TRUE(fromServer.Activate());
  EXPECT_EQ(fromServer.GetInteger("swipe_helper"), 40);
}

TEST(ServiceSettingsTest, TheDataFolderFileOverlaysTheContentFileKeyByKey) {
  TempDir content;
  TempDir data;
  std::ofstream(content / ServiceSettings::FileName)
      << R"({"remoteConfigSource": "config/remote.json", "pushToken": "shipped"})";
  std::ofstream(data / ServiceSettings::FileName)
      << R"({"pushToken": "mine", "analyticsFile": "../outside.jsonl",
             "remoteConfigTimeoutSeconds": -1, "noSuchSetting": 1})";
  engine::LogCapture log;
  const ServiceSettings settings =
      ServiceSettings::Load(content.Path().string(), data.Path().string());
  EXPECT_EQ(settings.remoteConfigSource, (content.Path() / "config/remote.json").string())
      << "relative to the file that names it";
  EXPECT_EQ(settings.pushToken, "mine");
  EXPECT_EQ(settings.analyticsFile, "analytics.jsonl") << "stays inside the data folder";
  EXPECT_FLOAT_EQ(settings.remoteConfigTimeoutSeconds, 10.0f);
  // One warning for each rejected entry of the data folder file: the path that leaves the folder,
  // the negative time-out and the unknown key. The first two settings keep their defaults.
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 3);
}

}  // namespace
