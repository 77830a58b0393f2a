/*
 * Runs the analytics, remote configuration, crash key and push message code through real engine
 * frames and judges it by what comes out: log lines, the JSON lines of the analytics files,
 * captured event names, stored settings. Events reported before the suite has started wait in a
 * queue, and a routine sends them in a later frame, so tests call Initialize, step until
 * IsInitialized, then step once more before reading the output. FirebaseManager is reached through
 * static functions, so anything that must see the start, such as a listener, a capture or a
 * settings value, is put in place before the services are started.
 */
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/StoredSettings.h"

#include "services/AnalyticEvents.h"
#include "services/AnalyticsCapture.h"
#include "services/FirebaseManager.h"
#include "services/LocalHttpServer.h"
#include "services/ServicesHarness.h"

namespace {

using lightfoot::AnalyticEvents;
using lightfoot::AnalyticsCapture;
using lightfoot::FirebaseManager;
using lightfoot::ServiceSettings;
using testsupport::LocalHttpServer;
using testsupport::RefusedPort;
using testsupport::ServicesFixture;

// The temporary stream is destroyed at the end of the statement, which flushes and closes the
// file, so the code under test can read the full text as soon as this returns. An existing file is
// overwritten; a failed open goes unreported here and shows up only in the expectations that
// follow.
void WriteFile(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

class FirebaseManagerTest : public ServicesFixture {};

TEST_F(FirebaseManagerTest, EventsReportedBeforeTheSuiteStartsAreSentAfterInOrder) {
  AddServices();
  // Even before Initialize: the queue exists from the start.
  AnalyticEvents::ReportEvent("early");
  firebase->Initialize();
  analytics->Initialize();
  AnalyticEvents::ReportEvent("level_start", {{"level", 3}});
  AnalyticEvents::ReportEvent("persadspopup_request", {{"accept", false}});
  // Asserted rather than expected: once the suite had started, the queue size and the empty output
  // below would say nothing about waiting.
  ASSERT_FALSE(FirebaseManager::IsInitialized()) << "the start-up check finishes on a worker";
  // The three are early, level_start and persadspopup_request. The launch event is not among them,
  // although analytics was initialized before two of them were reported.
  EXPECT_EQ(FirebaseManager::DelayedEvents().size(), 3u);
  EXPECT_TRUE(AnalyticsLines().empty());

  ASSERT_TRUE(StepUntil([] { return FirebaseManager::IsInitialized(); }));
  Step();  // the delayed-events routine and the launch routine see the flag

  const auto lines = AnalyticsLines();
  // Three queued events plus install_app, which the launch routine reports itself and which has to
  // come after the queue.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0]["name"], "early");
  // An event without parameters still writes an empty object, so a reader of the file finds the
  // key on such lines too.
  EXPECT_EQ(lines[0]["parameters"], nlohmann::ordered_json::object());
  EXPECT_EQ(lines[1]["name"], "level_start");
  EXPECT_EQ(lines[1]["parameters"]["level"], "3") << "numbers arrive as texts";
  EXPECT_EQ(lines[2]["parameters"]["accept"], "False") << "bools arrive as True and False";
  EXPECT_EQ(lines[3]["name"], "install_app");
  EXPECT_TRUE(lines[3].contains("time"));
  EXPECT_TRUE(FirebaseManager::DelayedEvents().empty());
}

// Reports an event from its frame call in the first frame the suite has started, before the
// delayed-events routine has had its turn in that frame.
class ReportsOnStart : public engine::ComponentOf<ReportsOnStart> {
 public:
  // Runs in each frame but acts once, in the first frame that sees the flag. The queue size is
  // read before the report, because reporting may itself change the queue.
  void OnFrame() override {
    if (reported || !FirebaseManager::IsInitialized()) return;
    reported = true;
    queuedAtThatMoment = FirebaseManager::DelayedEvents().size();
    AnalyticEvents::ReportEvent("immediate");
  }
  // Both the guard against a second report and the condition the test steps on.
  bool reported = false;
  // Starts at 0, so the expected 1 can only come from a queue that was seen while still filled.
  std::size_t queuedAtThatMoment = 0;
};

TEST_F(FirebaseManagerTest, AnEventInTheFrameTheSuiteStartsFollowsTheQueuedOnes) {
  AddServices();
  // Added before Initialize so that the probe is already getting frame calls when the flag goes
  // up; added later, it could miss the one frame in which the queue is still waiting.
  auto* probe = Scene().CreateObject("probe")->AddComponent<ReportsOnStart>();
  AnalyticEvents::ReportEvent("queued");
  firebase->Initialize();
  ASSERT_TRUE(StepUntil([&] { return probe->reported; }));
  EXPECT_EQ(probe->queuedAtThatMoment, 1u) << "the routine had not sent the queue yet";
  // The probe saw one event waiting and then reported its own, so the file shows whether the late
  // event overtook the queued one.
  const auto lines = AnalyticsLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["name"], "queued");
  EXPECT_EQ(lines[1]["name"], "immediate");
  EXPECT_TRUE(FirebaseManager::DelayedEvents().empty());
}

TEST_F(FirebaseManagerTest, FirstLaunchSendsInstallAppStoresTheKeyLaterOnesStartApp) {
  // Created before the start, or the launch event would be missed.
  AnalyticsCapture capture;
  ASSERT_TRUE(StartServices());
  Step();
  EXPECT_EQ(capture.Names(), std::vector<std::string>{"install_app"});
  EXPECT_TRUE(log_.Contains("Initialized analytics SDK"));
  // Saved at once, not only when the app quits.
  engine::StoredSettings onDisk(Engine().Settings().FilePath());
  // Read through a second settings object opened on the same file, so the value has to come from
  // the disk and not from the memory of the running engine.
  EXPECT_EQ(onDisk.GetInt(AnalyticEvents::InitialLaunchKey), 1);

  // The next launch of the game on the same data folder.
  FirebaseManager::Shutdown();
  MakeEngine();
  // Only the capture is emptied, so it holds the second launch alone. The analytics file stays as
  // it is, which is why two lines are expected from it below: a new launch appends and does not
  // overwrite.
  capture.Clear();
  ASSERT_TRUE(StartServices());
  Step();
  EXPECT_EQ(capture.Names(), std::vector<std::string>{"start_app"});
  const auto lines = AnalyticsLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["name"], "install_app");
  EXPECT_EQ(lines[1]["name"], "start_app");
}

TEST_F(FirebaseManagerTest, ReportEventLogsTheNameAndTheParameterList) {
  AddServices();
  AnalyticEvents::ReportEvent("level_start", {{"level", 3}});
  AnalyticEvents::ReportEvent("obstacle_fail",
                              {{"location", "city"}, {"level", 2}, {"obstacle", "L_12"}});
  AnalyticEvents::ReportEvent("Skins_open");
  // The suite is never started in this test, so logging does not wait for it. Parameters appear in
  // the order given, with two spaces inside each bracket and between neighbours.
  EXPECT_TRUE(log_.Contains("Report event: level_start (  level = 3  )"));
  EXPECT_TRUE(log_.Contains(
      "Report event: obstacle_fail (  location = city  level = 2  obstacle = L_12  )"));
  EXPECT_TRUE(log_.Contains("Report event: Skins_open"));
}

TEST_F(FirebaseManagerTest, ASecondAnalyticsServiceGetsEventsAtOnceUnlessAbsent) {
  AddServices();
  AnalyticEvents::ReportEvent("Reward_skin", {{"skin", "agent_7"}, {"success", true}});
  const auto second = AnalyticsLines("analytics_second.jsonl");
  // Initialize was never called, so the first service would still be holding this event in the
  // queue.
  ASSERT_EQ(second.size(), 1u) << "the second service does not wait for the suite";
  EXPECT_EQ(second[0]["name"], "Reward_skin");
  EXPECT_EQ(second[0]["parameters"]["skin"], "agent_7");
  EXPECT_EQ(second[0]["parameters"]["success"], "True");

  ServiceSettings without;
  without.secondAnalyticsEnabled = false;
  FirebaseManager::Configure(without, dataDir_.Path().string(), "1", false);
  EXPECT_EQ(FirebaseManager::SecondAnalytics(), nullptr);
  AnalyticEvents::ReportEvent("Skins_open");
  // Still the one line from before: with the service switched off the new event adds nothing to
  // its file.
  EXPECT_EQ(AnalyticsLines("analytics_second.jsonl").size(), 1u);
}

TEST_F(FirebaseManagerTest, CrashKeysBeforeTheSuiteStartsAreKeptAndRevenueIsDropped) {
  AddServices();
  firebase->Initialize();
  FirebaseManager::SetCustomKey("level", "4");
  FirebaseManager::ReportRevenue("unit-1", 0.25, "USD");
  ASSERT_TRUE(StepUntil([] { return FirebaseManager::IsInitialized(); }));
  Step();
  // A crash during the start-up needs the keys of the start-up.
  EXPECT_EQ(FirebaseManager::GetCustomKey("level"), "4");
  // The extra step above gave the delayed-events routine its turn, so a revenue report that had
  // been queued instead of dropped would be in the file by now.
  for (const auto& line : AnalyticsLines()) EXPECT_NE(line["name"], "ad_revenue");

  FirebaseManager::SetCustomKey("level", "5");
  FirebaseManager::ReportRevenue("unit-1", 0.25, "USD");
  EXPECT_EQ(FirebaseManager::GetCustomKey("level"), "5");
  const auto lines = AnalyticsLines();
  ASSERT_FALSE(lines.empty());
  const auto& revenue = lines.back();
  EXPECT_EQ(revenue["name"], "ad_revenue");
  // Compared as text because looking values up by key would not notice a changed order. 0.25 has
  // an exact binary form, so it prints without rounding digits.
  EXPECT_EQ(revenue["parameters"].dump(),
            R"({"source":"AdMob","ad_format":"unit-1","value":0.25,"currency":"USD"})")
      << "in this order, the value as a number";
}

// The shipped settings name the shipped remote-configuration file, which serves the defaults
// but for the pause between interstitials: a minute, the longest the keys give.
TEST_F(FirebaseManagerTest, TheShippedSettingsFetchTheShippedFile) {
  // Drops what the fixture's own set-up logged, so the warning count below covers just loading the
  // settings and starting with them.
  log_.Clear();
  const ServiceSettings settings = ServiceSettings::Load(LF_DATA_DIR, dataDir_.Path().string());
  // Compared as paths, element by element, so a doubled separator in one of them makes no
  // difference.
  EXPECT_EQ(std::filesystem::path(settings.remoteConfigSource),
            std::filesystem::path(LF_DATA_DIR) / "remote_config.json");
  ASSERT_TRUE(StartServices(settings));
  EXPECT_EQ(log_.Count(engine::LogLevel::Warning), 0);
  EXPECT_TRUE(FirebaseManager::GetRemoteConfigBoolean("Timeout_10sec"));
  // The one value here that differs from its built-in default of false, so it proves the file was
  // really read; the other three would pass without any fetch.
  EXPECT_TRUE(FirebaseManager::GetRemoteConfigBoolean("Timeout_60sec"));
  EXPECT_TRUE(FirebaseManager::GetRemoteConfigBoolean("no_prior_jumps"));
  EXPECT_EQ(FirebaseManager::GetRemoteConfigInteger("swipe_helper"), 0);
}

TEST_F(FirebaseManagerTest, ValuesBeforeTheFirstFetchAreTheDefaults) {
  // No suite at all yet.
  EXPECT_TRUE(FirebaseManager::GetRemoteConfigBoolean("Timeout_10sec"));
  EXPECT_FALSE(FirebaseManager::GetRemoteConfigBoolean("Timeout_60sec"));
  EXPECT_TRUE(FirebaseManager::GetRemoteConfigBoolean("slowmo"));
  EXPECT_EQ(FirebaseManager::GetRemoteConfigInteger("swipe_helper"), 0);
  // A switch read as a string gives lower-case "true", unlike analytics parameters, which write
  // "True".
  EXPECT_EQ(FirebaseManager::GetRemoteConfigString("tutorial_5lasers"), "true");
  // A configured suite that has not fetched.
  AddServices();
  EXPECT_TRUE(FirebaseManager::GetRemoteConfigBoolean("tutorial_5lasers"));
  EXPECT_FALSE(FirebaseManager::GetRemoteConfigBoolean("Tutorial_v1_update"));
}

// Both flags start true and are combined with "and", so a single bad call stays visible after
// later good ones. They are also true if nothing was raised, so they mean something only together
// with the count.
struct FetchRecorder {
  int raised = 0;
  bool onMainThread = true;
  bool fetchedFlagSet = true;
  // Taken when the recorder is constructed, so it has to be created on the thread that steps the
  // engine.
  std::thread::id mainThread = std::this_thread::get_id();

  // The handler keeps a pointer to this recorder, so the recorder must not be moved or destroyed
  // while OnFetch can still be raised. Call it before the services start, or the only raise may
  // already be over.
  void Listen() {
    FirebaseManager::OnFetch.Add([this] {
      ++raised;
      onMainThread = onMainThread && std::this_thread::get_id() == mainThread;
      fetchedFlagSet = fetchedFlagSet && FirebaseManager::IsFetchedRemoteConfig();
    });
  }
};

TEST_F(FirebaseManagerTest, FetchesFromAFileAndRaisesOnFetchOnceOnTheMainThread) {
  WriteFile(dataDir_ / "remote.json",
            R"({"Timeout_45sec": true, "Timeout_60sec": true, "swipe_helper": 35,
                "Tutorial_v1_update": true, "no_prior_jumps": false, "unknown_key": 1})");
  ServiceSettings settings;
  settings.remoteConfigSource = dataDir_ / "remote.json";
  FetchRecorder recorder;
  recorder.Listen();
  ASSERT_TRUE(StartServices(settings));
  firebase->Initialize();  // a second start (the game scene after the loader) changes nothing
  // Gives a second fetch, if the repeated Initialize had begun one, some frames to show up in the
  // count.
  Step(5);

  EXPECT_EQ(recorder.raised, 1);
  EXPECT_TRUE(recorder.onMainThread);
  EXPECT_TRUE(recorder.fetchedFlagSet);
  EXPECT_EQ(log_.Count("Fetched remote config"), 1);
  EXPECT_TRUE(FirebaseManager::GetRemoteConfigBoolean("Timeout_45sec"));
  EXPECT_TRUE(FirebaseManager::GetRemoteConfigBoolean("Timeout_60sec"));
  EXPECT_TRUE(FirebaseManager::GetRemoteConfigBoolean("Timeout_10sec")) << "not fetched: default";
  EXPECT_TRUE(FirebaseManager::GetRemoteConfigBoolean("Tutorial_v1_update"));
  EXPECT_FALSE(FirebaseManager::GetRemoteConfigBoolean("no_prior_jumps"));
  EXPECT_EQ(FirebaseManager::GetRemoteConfigInteger("swipe_helper"), 35);
  // The same fetched number 35 can be read as an integer or as text.
  EXPECT_EQ(FirebaseManager::GetRemoteConfigString("swipe_helper"), "35");
}

TEST_F(FirebaseManagerTest, FetchesOverHttpFromALocalServer) {
  LocalHttpServer server(
      LocalHttpServer::Response("200 OK", R"({"no_internet": true, "swipe_helper": 60})"));
  ServiceSettings settings;
  settings.remoteConfigSource = server.Url("/config.json");
  settings.remoteConfigTimeoutSeconds = 2.0f;
  FetchRecorder recorder;
  recorder.Listen();
  ASSERT_TRUE(StartServices(settings));
  EXPECT_EQ(server.Answered(), 1);
  EXPECT_EQ(recorder.raised, 1);
  EXPECT_TRUE(recorder.onMainThread);
  EXPECT_TRUE(FirebaseManager::GetRemoteConfigBoolean("no_internet"));
  EXPECT_EQ(FirebaseManager::GetRemoteConfigInteger("swipe_helper"), 60);
}

// Every failing source ends the same way: the defaults stay and OnFetch is raised all the same.
struct FailingSource {
  const char* name;
  std::string response;  // served by a local server; empty: `source` is used as it is
  std::string source;    // "{refused}" is replaced with a refused local address
};

// Test output shows the case's name, not the bytes of the struct.
void PrintTo(const FailingSource& c, std::ostream* os) { *os << c.name; }

// The parameter comes from the separate interface class because the base fixture is a plain one,
// without a parameter of its own.
class FailingFetchTest : public FirebaseManagerTest,
                         public ::testing::WithParamInterface<FailingSource> {};

TEST_P(FailingFetchTest, KeepsDefaultsAndStillRaises) {
  const FailingSource& c = GetParam();
  RefusedPort refused;
  // Declared outside the branch so that the server lives until the test ends; inside it, the
  // server would be gone before StartServices sends the request.
  std::unique_ptr<LocalHttpServer> server;
  ServiceSettings settings;
  settings.remoteConfigTimeoutSeconds = 2.0f;
  // The first match wins: a canned response needs a server, "{refused}" becomes a loopback
  // address, and a non-empty source without "://" is a file name in the data folder, so
  // "absent.json" turns into a path there. What is left, the empty source and full addresses such
  // as the ftp one, is passed on unchanged.
  if (!c.response.empty()) {
    server = std::make_unique<LocalHttpServer>(c.response);
    settings.remoteConfigSource = server->Url("/config.json");
  } else if (c.source == "{refused}") {
    settings.remoteConfigSource = "http://127.0.0.1:" + std::to_string(refused.Port()) + "/";
  } else if (c.source.find("://") == std::string::npos && !c.source.empty()) {
    settings.remoteConfigSource = dataDir_ / c.source;
  } else {
    settings.remoteConfigSource = c.source;
  }
  FetchRecorder recorder;
  recorder.Listen();
  ASSERT_TRUE(StartServices(settings));
  EXPECT_EQ(recorder.raised, 1);
  EXPECT_TRUE(recorder.onMainThread);
  EXPECT_TRUE(log_.Contains("Fetched remote config"));
  EXPECT_TRUE(FirebaseManager::GetRemoteConfigBoolean("Timeout_10sec"));
  EXPECT_FALSE(FirebaseManager::GetRemoteConfigBoolean("Timeout_60sec"));
  EXPECT_TRUE(FirebaseManager::GetRemoteConfigBoolean("no_prior_jumps"));
  EXPECT_EQ(FirebaseManager::GetRemoteConfigInteger("swipe_helper"), 0);
  // A lower bound, since one source can hold several faults: WrongTypesAndRange alone has three
  // bad values.
  EXPECT_GE(log_.Count(engine::LogLevel::Warning), 1) << "the failure is reported";
}

// Valid JSON whose values differ from the defaults false and 0, so the ServerError case fails if
// the body of a 500 answer is used despite its status.
const std::string kAllSwitched = R"({"Timeout_60sec": true, "swipe_helper": 50})";

// In WrongTypesAndRange a text stands for a switch, 150 is out of range and 0 stands for a switch,
// so all three keys must keep their defaults: false, 0 and true. In LoopbackWithUserInfo the host
// is what follows the "@", example.invalid; "localhost" is only the user name, so a check that
// looks at the start of the address would be fooled.
INSTANTIATE_TEST_SUITE_P(
    Sources, FailingFetchTest,
    ::testing::Values(
        FailingSource{"NoSource", "", ""}, FailingSource{"MissingFile", "", "absent.json"},
        FailingSource{"RefusedConnection", "", "{refused}"},
        FailingSource{"ServerError",
                      LocalHttpServer::Response("500 Internal Server Error", kAllSwitched), ""},
        FailingSource{"NotJson", LocalHttpServer::Response("200 OK", "<html>captive portal</html>"),
                      ""},
        FailingSource{"NotAnObject", LocalHttpServer::Response("200 OK", "[true, 50]"), ""},
        FailingSource{
            "WrongTypesAndRange",
            LocalHttpServer::Response(
                "200 OK", R"({"Timeout_60sec": "yes", "swipe_helper": 150, "no_prior_jumps": 0})"),
            ""},
        // Plain http leaves this machine: refused before any request is made.
        FailingSource{"PlainHttpElsewhere", "", "http://example.invalid/config.json"},
        FailingSource{"LoopbackWithUserInfo", "", "http://localhost@example.invalid/"},
        FailingSource{"OtherScheme", "", "ftp://example.invalid/config.json"}),
    [](const ::testing::TestParamInfo<FailingSource>& testCase) {
      // Becomes part of the test's name, where GoogleTest accepts letters, digits and underscores
      // only, and no duplicates; hence case names without spaces.
      return std::string(testCase.param.name);
    });

TEST_F(FirebaseManagerTest, PushTokenAndMessagesFromTheSettingsAreLogged) {
  ServiceSettings settings;
  settings.pushToken = "token-123";
  settings.pushMessages = {{"studio", "New levels!"}};
  ASSERT_TRUE(StartServices(settings));
  EXPECT_TRUE(log_.Contains("Received token token-123"));
  EXPECT_TRUE(log_.Contains("Received message New levels! from studio"));
  firebase->GetTokenAsync();
  // Checked with no step in between: with a token in the settings the line is logged during the
  // call itself.
  EXPECT_TRUE(log_.Contains("Firebase messaging token: token-123"));
  firebase->AuthorizationTrackingReceived(3);
  EXPECT_TRUE(log_.Contains("Tracking status received: 3"));
}

TEST_F(FirebaseManagerTest, AReportOfAnEarlierCrashIsLoggedOnceAtTheNextStart) {
  const std::string report = dataDir_ / "crash-1700000000-42.txt";
  // Written before AddServices, because that is when the data folder is searched for earlier
  // reports.
  WriteFile(report, "Lightfoot crash report\n");
  AddServices();
  EXPECT_TRUE(log_.ContainsSubstring(report + ".seen"));
  EXPECT_TRUE(std::filesystem::exists(report + ".seen"));
  log_.Clear();
  // Configures again on the same folder, as a next start would. The report now carries the .seen
  // ending, so it must not be picked up a second time.
  FirebaseManager::Configure({}, dataDir_.Path().string(), "1", false);
  EXPECT_FALSE(log_.ContainsSubstring("crash report"));
}

}  // namespace
