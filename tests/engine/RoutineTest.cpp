/*
 * Checks routines, which are coroutines owned by a component, and the delayed calls made by name.
 * A routine runs at once up to its first wait; after that the frames produced by Step and
 * StepSeconds resume it. The tests record progress in a journal or in counters and compare it
 * after a known number of frames or seconds. Several of them end the owner in different ways and
 * check that nothing resumes afterwards.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/EngineFixture.h"

namespace {

using testsupport::EngineFixture;

class Host : public engine::ComponentOf<Host> {};

class RoutineTest : public EngineFixture {
 protected:
  // Members of this class are destroyed before those of the base. Routines may still hold
  // references to journal, so the engine and its routines are ended here, while journal exists.
  ~RoutineTest() override { engine_.reset(); }
  // The scene owns the component; this is a plain pointer that must not be used once the object is
  // destroyed. The initialiser can call Scene() because the base fixture is constructed first.
  Host* host = Scene().CreateObject("host")->AddComponent<Host>();
  std::vector<std::string> journal;
};

TEST_F(RoutineTest, RunsSynchronouslyToItsFirstWaitThenResumesOnLaterFrames) {
  // The journal is passed as a parameter instead of being captured: parameters live in the
  // coroutine's frame, captures in the lambda object, which the coroutine does not keep alive.
  auto routine = [](std::vector<std::string>& out) -> engine::Routine {
    out.push_back("begin");
    co_await engine::NextFrame{};
    out.push_back("next");
    co_await engine::EndOfFrame{};
    out.push_back("end-of-frame");
  };
  host->StartRoutine(routine(journal));
  EXPECT_EQ(journal, (std::vector<std::string>{"begin"}));
  Step();
  EXPECT_EQ(journal, (std::vector<std::string>{"begin", "next", "end-of-frame"}))
      << "a routine waiting for the end of the frame resumes in that same frame";
}

TEST_F(RoutineTest, TimeScaleZeroStopsGameTimeWaitsButNotRealTimeWaits) {
  auto gameWait = [](std::vector<std::string>& out) -> engine::Routine {
    co_await engine::WaitForSeconds{0.5f};
    out.push_back("game");
  };
  auto realWait = [](std::vector<std::string>& out) -> engine::Routine {
    co_await engine::WaitForSecondsRealtime{0.5f};
    out.push_back("real");
  };
  host->StartRoutine(gameWait(journal));
  host->StartRoutine(realWait(journal));
  // With the scale at 0, one second of stepping completes the 0.5 s real-time wait but adds
  // nothing to the game-time one. Back at 1, the next 0.6 s are enough for it.
  engine::Time::SetTimeScale(0.f);
  StepSeconds(1.f);
  EXPECT_EQ(journal, (std::vector<std::string>{"real"}));
  engine::Time::SetTimeScale(1.f);
  StepSeconds(0.6f);
  EXPECT_EQ(journal, (std::vector<std::string>{"real", "game"}));
}

TEST_F(RoutineTest, ConditionWaitsAndNestedRoutinesContinueTheirCaller) {
  bool ready = false;
  auto child = [](std::vector<std::string>& out) -> engine::Routine {
    out.push_back("child-begin");
    co_await engine::NextFrame{};
    out.push_back("child-end");
  };
  // This lambda does capture, which works because the local variable parent stays alive until the
  // routine has finished.
  auto parent = [&](std::vector<std::string>& out) -> engine::Routine {
    co_await engine::WaitUntil{[&] { return ready; }};
    out.push_back("ready");
    co_await child(out);
    out.push_back("after-child");
  };
  host->StartRoutine(parent(journal));
  Step(3);
  EXPECT_TRUE(journal.empty());
  ready = true;
  Step();
  // The child starts in the frame in which the condition becomes true, without an extra frame in
  // between. Likewise the parent continues in the same frame in which the child ends.
  EXPECT_EQ(journal, (std::vector<std::string>{"ready", "child-begin"}));
  Step();
  EXPECT_EQ(journal,
            (std::vector<std::string>{"ready", "child-begin", "child-end", "after-child"}));
}

TEST_F(RoutineTest, StopsWithItsOwnerByDeactivationDisablingDestructionOrName) {
  auto forever = [](int& ticks) -> engine::Routine {
    for (;;) {
      ++ticks;
      co_await engine::NextFrame{};
    }
  };
  struct Case {
    const char* what;
    std::function<void(Host&)> stop;
  };
  std::vector<Case> cases = {
      {"deactivation", [](Host& h) { h.GetObject().SetActive(false); }},
      {"disabling", [](Host& h) { h.SetEnabled(false); }},
      {"destruction", [this](Host& h) { Scene().DestroyImmediate(&h.GetObject()); }},
      {"name", [](Host& h) { h.StopRoutine("loop"); }},
      {"all", [](Host& h) { h.StopAllRoutines(); }},
  };
  for (auto& c : cases) {
    int ticks = 0;
    auto* owner = Scene().CreateObject(c.what)->AddComponent<Host>();
    auto handle = owner->StartRoutine(forever(ticks), "loop");
    Step(2);
    // One tick from the synchronous start and one for each of the two steps.
    EXPECT_EQ(ticks, 3) << c.what;
    // In the destruction case owner dangles after this call, so the checks below use just the
    // counter, the routine handle and the case's name.
    c.stop(*owner);
    Step(3);
    EXPECT_EQ(ticks, 3) << c.what;
    EXPECT_FALSE(Engine().GetScene().Routines().IsRunning(handle)) << c.what;
  }
}

TEST_F(RoutineTest, ARoutineMayStopItselfOrDestroyItsOwner) {
  auto selfStop = [](Host& owner, int& ticks) -> engine::Routine {
    ++ticks;
    // Stopping does not cut off the code that is running: the routine goes on to its next wait and
    // is not resumed from there, so ticks stays at 1.
    owner.StopAllRoutines();
    co_await engine::NextFrame{};
    ++ticks;
  };
  int ticks = 0;
  host->StartRoutine(selfStop(*host, ticks));
  Step(2);
  EXPECT_EQ(ticks, 1);
  auto selfDestroy = [](Host& owner, engine::Scene& scene) -> engine::Routine {
    co_await engine::NextFrame{};
    scene.DestroyImmediate(&owner.GetObject());
    co_await engine::NextFrame{};
  };
  // The handle turns false when the object is destroyed, which the plain host pointer cannot show.
  // The routine destroys its own owner while it is being resumed.
  engine::Handle<Host> handle(host);
  host->StartRoutine(selfDestroy(*host, Scene()));
  Step(2);
  EXPECT_FALSE(handle);
}

TEST_F(RoutineTest, AnExceptionEndsTheRoutineWithAnError) {
  auto failing = []() -> engine::Routine {
    co_await engine::NextFrame{};
    // Thrown after the first wait, so it surfaces inside Step. It must end up in the log instead
    // of leaving Step, and the routine must be gone afterwards.
    throw std::runtime_error("boom");
  };
  host->StartRoutine(failing());
  Step(2);
  EXPECT_TRUE(log_.Contains("A routine failed: boom"));
  EXPECT_EQ(Scene().Routines().RoutineCount(), 0u);
}

TEST_F(RoutineTest, AwaitsAnythingThatTellsWhenItIsDone) {
  // IsCompleted is all the awaited type provides. It keeps a pointer, so setting the test's flag
  // later is noticed on a following frame.
  struct Pending {
    bool* done;
    bool IsCompleted() const { return *done; }
  };
  bool done = false;
  auto waiting = [](bool& flag, std::vector<std::string>& out) -> engine::Routine {
    co_await Pending{&flag};
    out.push_back("done");
  };
  host->StartRoutine(waiting(done, journal));
  Step(2);
  EXPECT_TRUE(journal.empty());
  done = true;
  Step();
  EXPECT_EQ(journal.size(), 1u);
}

TEST_F(RoutineTest, DelayedAndRepeatedCallsByNameWithCancel) {
  int once = 0;
  int repeated = 0;
  host->Invoke("Once", 0.1f, [&] { ++once; });
  host->InvokeRepeating("Tick", 0.f, 0.25f, [&] { ++repeated; });
  EXPECT_TRUE(host->IsInvoking("Once"));
  StepSeconds(0.9f);
  EXPECT_EQ(once, 1);
  EXPECT_FALSE(host->IsInvoking("Once"));
  EXPECT_EQ(repeated, 4) << "at 0, 0.25, 0.5 and 0.75 s of game time";
  host->CancelInvoke("Tick");
  StepSeconds(1.0f);
  EXPECT_EQ(repeated, 4);
}

TEST_F(RoutineTest, DelayedCallsEndWithDeactivationButNotWithDisabling) {
  struct Case {
    const char* what;
    std::function<void(Host&, engine::SceneObject&)> act;
    bool ends;
  };
  std::vector<Case> cases = {
      {"own deactivation", [](Host& h, engine::SceneObject&) { h.GetObject().SetActive(false); },
       true},
      {"parent deactivation", [](Host&, engine::SceneObject& parent) { parent.SetActive(false); },
       true},
      // Disabling the component alone leaves its calls running.
      {"disabling", [](Host& h, engine::SceneObject&) { h.SetEnabled(false); }, false},
  };
  for (auto& c : cases) {
    engine::SceneObject* parent = Scene().CreateObject("Parent");
    // The owner hangs below parent, so that switching off the parent makes it inactive without
    // touching its own flag.
    auto* owner = Scene().CreateObject(c.what, &parent->GetTransform())->AddComponent<Host>();
    int calls = 0;
    int once = 0;
    owner->InvokeRepeating("Tick", 0.f, 0.25f, [&] { ++calls; });
    owner->Invoke("Later", 0.5f, [&] { ++once; });
    // "Tick" has run at 0 and 0.25 s, while "Later" is not due until 0.5 s, so the action falls
    // between the two.
    StepSeconds(0.3f);
    c.act(*owner, *parent);
    const bool ended = c.ends;
    EXPECT_EQ(owner->IsInvoking("Tick"), !ended) << c.what;
    StepSeconds(0.7f);
    // Reactivating does not bring ended calls back.
    parent->SetActive(true);
    owner->GetObject().SetActive(true);
    StepSeconds(0.5f);
    // Calls every 0.25 s from 0: two before 0.3 s, seven up to 1.5 s.
    EXPECT_EQ(calls, ended ? 2 : 7) << c.what;
    EXPECT_EQ(once, ended ? 0 : 1) << c.what;
    // The disabling case is still ticking here, and its callbacks refer to counters that end with
    // this pass of the loop.
    owner->CancelInvoke();
  }
}

}  // namespace

namespace {

// Starts its routine from the creation call, as a scene's entry component does.
class StartsOnCreate final : public engine::ComponentOf<StartsOnCreate> {
 public:
  void OnCreate() override {
    // The component is passed as an argument and not captured. The lambda is a temporary that is
    // gone when this statement ends, while the routine resumes a frame later; the pointer is
    // copied into the coroutine's frame and remains usable there.
    StartRoutine([](StartsOnCreate* self) -> engine::Routine {
      co_await engine::NextFrame{};
      self->resumed = true;
    }(this));
  }
  bool resumed = false;
};

class RoutineOnCreateTest : public testsupport::EngineFixture {};

TEST_F(RoutineOnCreateTest, ARoutineStartedOnCreationRuns) {
  auto* component = Scene().CreateObject("Entry")->AddComponent<StartsOnCreate>();
  Step(2);
  EXPECT_TRUE(component->resumed);
}

}  // namespace
