/*
 * Exercises the engine's platform services through their public calls: stored settings, file
 * writes, pointer input, opened addresses, work posted from threads, events and logging. The
 * fixture tests own a whole engine, schedule input on backend_ for a given frame, advance with
 * Step and then read the outcome, so input has to be queued before the Step that should see it.
 * MakeEngine swaps the running engine for a new one and so plays a restart; references taken from
 * the old engine are not used after it. The plain TEST cases need no engine.
 */
#include <filesystem>
#include <fstream>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/AtomicFile.h"
#include "engine/ClassEvent.h"
#include "engine/Event.h"
#include "engine/physics/Collider.h"

#include "support/EngineFixture.h"

namespace {

using testsupport::EngineFixture;
using testsupport::TempDir;

class PlatformTest : public EngineFixture {};

TEST_F(PlatformTest, StoredSettingsSurviveARestartOnlyWhenSaved) {
  auto& settings = Engine().Settings();
  settings.SetInt("sound", 0);
  settings.SetString("trial_skins", "agent;ninja");
  EXPECT_TRUE(settings.HasKey("sound"));
  EXPECT_EQ(settings.GetInt("missing", 7), 7);
  EXPECT_EQ(settings.GetString("sound", "text"), "text") << "an integer is not a text";
  ASSERT_TRUE(settings.Save());
  settings.SetInt("unsaved", 1);
  // Ending the old engine writes its settings once more, which is how "unsaved" reaches the file
  // without a Save call. The settings reference belongs to the old engine, so the store is fetched
  // again below.
  MakeEngine();
  auto& reloaded = Engine().Settings();
  // The fallback 1 differs from the stored 0, so a lost key would show up as 1 instead of passing
  // unnoticed.
  EXPECT_EQ(reloaded.GetInt("sound", 1), 0);
  EXPECT_EQ(reloaded.GetString("trial_skins"), "agent;ninja");
  EXPECT_TRUE(reloaded.HasKey("unsaved")) << "the engine saves the settings when it shuts down";
  reloaded.DeleteAll();
  EXPECT_FALSE(reloaded.HasKey("sound"));
}

TEST_F(PlatformTest, CorruptSettingsFileIsKeptAsideAndTheStoreStartsEmpty) {
  const std::string path = Engine().Settings().FilePath();
  // The engine has to end before the file is spoiled, because its shutdown saves the settings and
  // would overwrite the broken text. The braces around the stream close it, so the text is on disk
  // before the next engine reads it.
  engine_.reset();
  { std::ofstream(path) << "{ not json"; }
  MakeEngine();
  EXPECT_FALSE(Engine().Settings().HasKey("anything"));
  // Kept under a name of its own ("<file>.corrupt-<time>"), so a later start cannot replace it.
  EXPECT_EQ(testsupport::FilesStartingWith(path + ".corrupt-").size(), 1u);
  EXPECT_TRUE(log_.ContainsSubstring("is unreadable"));
}

TEST(AtomicFileTest, ReplacesWholeFilesAndLeavesTheOldOneOnFailure) {
  TempDir dir;
  const std::string path = dir / "progress.json";
  std::string error;
  ASSERT_TRUE(engine::WriteFileAtomically(path, "old", &error)) << error;
  ASSERT_TRUE(engine::WriteFileAtomically(path, "new contents", &error)) << error;
  std::string text;
  ASSERT_TRUE(engine::ReadWholeFile(path, &text));
  EXPECT_EQ(text, "new contents");
  // A folder that does not exist cannot take the temporary file: the write fails cleanly.
  EXPECT_FALSE(engine::WriteFileAtomically(dir / "missing/progress.json", "x", &error));
  EXPECT_FALSE(error.empty());
  // The iterator does not descend into subfolders but would list one, so a count of 1 also shows
  // that the failed write did not create "missing".
  size_t files = 0;
  for ([[maybe_unused]] auto& entry : std::filesystem::directory_iterator(dir.Path())) ++files;
  EXPECT_EQ(files, 1u) << "no temporary file is left behind";
}

TEST_F(PlatformTest, PointerDownAndUpLastOneFrameAndPositionsFollowEvents) {
  backend_.PressAt(NextFrame(), {10.f, 20.f});
  // Both frame numbers are taken before the first Step. The press therefore falls in the first
  // step and the release in the third, which leaves the second as a frame where the pointer is
  // held but neither edge is reported.
  backend_.ReleaseAt(NextFrame() + 2, {110.f, 20.f});
  Step();
  EXPECT_TRUE(engine::Input::GetPointerDown());
  EXPECT_TRUE(engine::Input::GetPointer());
  EXPECT_EQ(engine::Input::PointerPosition(), glm::vec2(10.f, 20.f));
  Step();
  EXPECT_FALSE(engine::Input::GetPointerDown());
  EXPECT_TRUE(engine::Input::GetPointer());
  Step();
  EXPECT_TRUE(engine::Input::GetPointerUp());
  EXPECT_FALSE(engine::Input::GetPointer());
  EXPECT_EQ(engine::Input::PointerPosition(), glm::vec2(110.f, 20.f));
  Step();
  EXPECT_FALSE(engine::Input::GetPointerUp());
}

// A slow frame can hold a whole tap or swipe: the game still gets its press and its release, one
// frame each, the release where the finger left.
TEST_F(PlatformTest, GesturesWithinOneFrameReachTheGameOneTurnAFrame) {
  using Turn = std::pair<char, glm::vec2>;  // 'd' down, 'u' up, '-' neither
  // Steps the given number of frames and notes one turn for each, with the pointer position read
  // in that same frame. A frame reporting both edges would be noted as 'd', so the expectation
  // inside the loop is what catches it.
  auto turns = [this](int frames) {
    std::vector<Turn> seen;
    for (int i = 0; i < frames; ++i) {
      Step();
      const bool down = engine::Input::GetPointerDown();
      const bool up = engine::Input::GetPointerUp();
      EXPECT_FALSE(down && up) << "frame " << i;
      seen.emplace_back(down ? 'd' : up ? 'u' : '-', engine::Input::PointerPosition());
    }
    return seen;
  };
  const glm::vec2 a{10.f, 20.f}, b{60.f, 20.f}, c{110.f, 20.f}, d{300.f, 40.f};
  // A swipe: press, move, release, all in one frame.
  backend_.PressAt(NextFrame(), a);
  backend_.MoveAt(NextFrame(), b);
  backend_.ReleaseAt(NextFrame(), c);
  // The press is reported at b, not at a, because the move that follows it is taken into the same
  // turn. The release waits for the next frame, and the third turn shows that the position then
  // rests at c.
  EXPECT_EQ(turns(3), (std::vector<Turn>{{'d', b}, {'u', c}, {'-', c}}));
  // Two taps in one frame, then a press held over a frame.
  backend_.PressAt(NextFrame(), a);
  backend_.ReleaseAt(NextFrame(), a);
  backend_.PressAt(NextFrame(), d);
  backend_.ReleaseAt(NextFrame(), d);
  backend_.PressAt(NextFrame() + 1, b);
  // Four edges in one frame need four turns. The press at b is due in the second frame but queues
  // behind them and comes fifth, so order wins over the scheduled time. It is not released here,
  // and the next block relies on the pointer still being down.
  EXPECT_EQ(turns(5), (std::vector<Turn>{{'d', a}, {'u', a}, {'d', d}, {'u', d}, {'d', b}}));
  // A release and the next press in one frame.
  backend_.ReleaseAt(NextFrame(), c);
  backend_.PressAt(NextFrame(), a);
  EXPECT_EQ(turns(2), (std::vector<Turn>{{'u', c}, {'d', a}}));
}

TEST_F(PlatformTest, OnlyWellFormedHttpsAndMailtoAddressesAreOpened) {
  std::vector<std::string> opened;
  // Stands in for the system's opener and records what reaches it. It reports success, so a false
  // from OpenUrl means the address was refused before this call.
  Engine().GetApp().urlOpener = [&](const std::string& url) {
    opened.push_back(url);
    return true;
  };
  struct Case {
    const char* url;
    bool accepted;
  };
  for (Case c :
       {Case{"https://example.org/page?x=1&y=%20", true},
        Case{"mailto:team@example.org?subject=Hi%20there", true},
        Case{"market://details?id=com.example.game", false},
        Case{"https://example.org/it's", false}, Case{"http://example.org", false},
        Case{"file:///etc/passwd", false}, Case{"https://", false},
        Case{"https://exa mple.org", false}, Case{"https://example.org/\"; rm -rf ~", false},
        Case{"https://example.org/\nline", false}, Case{"mailto:nobody", false},
        Case{"javascript:alert(1)", false}}) {
    // Cleared for each case so that the count below speaks for this address alone: one call when
    // accepted, none when refused.
    opened.clear();
    EXPECT_EQ(engine::App::OpenUrl(c.url), c.accepted) << c.url;
    EXPECT_EQ(opened.size(), c.accepted ? 1u : 0u) << c.url;
  }
  EXPECT_TRUE(log_.ContainsSubstring("Refused to open the address file:///etc/passwd"));
}

TEST_F(PlatformTest, WithoutAWindowAnAddressIsLoggedNotOpened) {
  // No urlOpener is set in this test. The call still returns true, so the log line is what tells
  // that the address was handled by logging.
  EXPECT_TRUE(engine::App::OpenUrl("https://example.org/store"));
  EXPECT_TRUE(log_.ContainsSubstring("Open URL: https://example.org/store"));
}

TEST_F(PlatformTest, WorkerThreadsReachTheMainThreadAtTheStartOfTheNextFrame) {
  std::vector<int> order;
  std::thread worker([&] {
    Engine().Queue().Post([&] { order.push_back(1); });
    Engine().Queue().Post([&] { order.push_back(2); });
  });
  // After the join both posts are known to be in the queue, so the empty list proves that posting
  // does not run the work on the worker. It also means order is touched by one thread at a time.
  worker.join();
  EXPECT_TRUE(order.empty());
  Step();
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST(EventTest, HandlersRunInSubscriptionOrderAndMayUnsubscribeThemselves) {
  engine::Event<int> event;
  std::vector<std::string> calls;
  // Declared ahead of the handler and captured by reference, because the id is known only once Add
  // returns. The handler reads it later, when the event is invoked.
  engine::Event<int>::Id second = 0;
  event.Add([&](int v) { calls.push_back("first " + std::to_string(v)); });
  second = event.Add([&](int v) {
    calls.push_back("second " + std::to_string(v));
    event.Remove(second);
  });
  // The second handler removes itself while this call is still going through the handlers. The
  // call has to survive that, and the next one reaches the first handler alone.
  event.Invoke(1);
  event.Invoke(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "second 1", "first 2"}));
}

// A class-level event as the game declares them: a static member of its owner.
struct Announcer {
  // One event for the whole program, so it outlives any single engine. Handlers left in it could
  // refer to objects of an engine that is gone, which is why an engine's end has to empty it.
  static inline engine::ClassEvent<int> OnAnnounce;
};

TEST_F(PlatformTest, AnEnginesEndClearsTheClassEventsAndTakesItsSceneSettingsAlong) {
  int heard = 0;
  Announcer::OnAnnounce.Add([&](int) { ++heard; });
  Engine().GetRenderSettings().fog = true;
  Engine().GetRenderSettings().fogEnd = 95.f;
  engine::SceneObject* player = Scene().CreateObject("Player");
  player->tag = "Player";
  engine::Collider::AddBox(*player, {1, 1, 1});
  Step();
  EXPECT_EQ(Engine().GetPhysics().ColliderCount(), 1u);
  Announcer::OnAnnounce.Invoke(1);
  EXPECT_EQ(heard, 1);

  // The player and its collider go with the old engine, so the player pointer is dead from here
  // on.
  MakeEngine();
  EXPECT_TRUE(Announcer::OnAnnounce.Empty()) << "no handler of the last scene survives it";
  Announcer::OnAnnounce.Invoke(2);
  EXPECT_EQ(heard, 1);
  EXPECT_FALSE(Engine().GetRenderSettings().fog) << "the last scene's fog stays behind";
  // 80 is what a new engine starts with; the 95 set above would show here if render settings were
  // shared between engines.
  EXPECT_FLOAT_EQ(Engine().GetRenderSettings().fogEnd, 80.f);
  EXPECT_EQ(Engine().GetPhysics().ColliderCount(), 0u);
  // The events still work for the new engine's objects.
  Announcer::OnAnnounce.Add([&](int) { ++heard; });
  // The count goes from 1 to 2: clearing dropped the old handler but left the event itself usable.
  Announcer::OnAnnounce.Invoke(3);
  EXPECT_EQ(heard, 2);
}

TEST(LogTest, PlaceholdersAreFilledAndCapturedWithTheirLevel) {
  // Has to exist before the messages are logged, since the checks read them back from it.
  engine::LogCapture capture;
  engine::Log::Warning("Location {0} not found!", "moon");
  engine::Log::Error("Failed to load game data! {0}", 42);
  EXPECT_TRUE(capture.Contains("Location moon not found!"));
  // The error logged after the warning must not be counted here, so the level is kept with each
  // line.
  EXPECT_EQ(capture.Count(engine::LogLevel::Warning), 1);
  EXPECT_EQ(capture.Lines().back().text, "Failed to load game data! 42");
}

}  // namespace
