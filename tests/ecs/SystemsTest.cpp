/*
 * Checks how a group of systems drives its members: the order of their calls, the filling of their
 * fields, components that last one frame, and the aborts on misuse. The small systems defined here
 * leave evidence in a shared Journal or in public members, which the tests then compare with the
 * expected sequence. A group takes Add and Inject first, then Init, which fills the fields, then
 * Run as often as needed, and finally Destroy. Injected objects stay owned by the test and are
 * declared before the group, so they outlive it.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ecs/FilterField.h"
#include "ecs/Inject.h"
#include "ecs/System.h"
#include "ecs/Systems.h"
#include "ecs/World.h"
#include "ecs/WorldField.h"

namespace {

struct Player {
  int passed = 0;
};

struct AnimationRequest {
  std::string animation;
  float speed = 0;
};

// One journal is shared by all recording systems of a test, so its lines show the order of calls
// across systems.
struct Journal {
  std::vector<std::string> lines;
};

struct Manager {
  int state = 0;
};

// Adds nothing to Manager. It shows that fields are matched by exact type, so a Manager field does
// not accept it.
struct DerivedManager : Manager {};

struct Sound {
  bool playing = false;
};

// Writes each life-cycle call into the injected journal.
class Recorder : public ecs::InitSystem, public ecs::RunSystem, public ecs::DestroySystem {
 public:
  explicit Recorder(std::string name) : name_(std::move(name)) {}

  void Init() override { _journal->lines.push_back(name_ + ".Init"); }
  void Run() override { _journal->lines.push_back(name_ + ".Run"); }
  void Destroy() override { _journal->lines.push_back(name_ + ".Destroy"); }

 private:
  // Passing this ties the field to its system, which lets the group find and fill it during Init.
  // The three calls above dereference it, so a Journal must have been injected before they run.
  ecs::Inject<Journal> _journal{this};
  std::string name_;
};

// Has a single life-cycle interface, so the group must pass over it in Init and Destroy.
class RunOnly : public ecs::RunSystem {
 public:
  void Run() override { _journal->lines.push_back("RunOnly.Run"); }

 private:
  ecs::Inject<Journal> _journal{this};
};

class InitOnly : public ecs::InitSystem {
 public:
  void Init() override { _journal->lines.push_back("InitOnly.Init"); }

 private:
  ecs::Inject<Journal> _journal{this};
};

TEST(SystemsOrder, InitAndRunFollowTheOrderAddedAndDestroyReversesIt) {
  ecs::World world;
  Journal journal;
  ecs::Systems systems(world);
  systems.Add<Recorder>("A");
  systems.Add<RunOnly>();
  // Add also takes a finished system, whose ownership passes to the group.
  systems.Add(std::make_unique<Recorder>("B"));
  systems.Add<InitOnly>();
  // Injecting after the systems were added is early enough, since fields are filled only in Init.
  systems.Inject(&journal);

  systems.Init();
  systems.Run();
  systems.Run();
  systems.Destroy();
  systems.Destroy();  // a second call does nothing

  // RunOnly and InitOnly leave lines only for the call they implement. Destroy goes backwards, so
  // B comes before A.
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"A.Init", "B.Init", "InitOnly.Init", "A.Run",
                                                     "RunOnly.Run", "B.Run", "A.Run", "RunOnly.Run",
                                                     "B.Run", "B.Destroy", "A.Destroy"}));
}

TEST(SystemsOrder, DestroyWithoutInitCallsNothing) {
  ecs::World world;
  Journal journal;
  ecs::Systems systems(world);
  systems.Add<Recorder>("A");
  systems.Inject(&journal);
  // Without Init the Recorder's journal field is still unfilled, so its Destroy could not write a
  // line.
  systems.Destroy();
  EXPECT_TRUE(journal.lines.empty());
}

TEST(SystemsOrder, NestedGroupRunsAtItsPlaceWithItsParentsObjects) {
  ecs::World world;
  Journal journal;
  ecs::Systems systems(world);
  // A group is itself a system, so it takes a place in its parent's order and is driven by the
  // parent's calls.
  auto& nested = systems.Add<ecs::Systems>(world);
  nested.Add<Recorder>("Inner");
  systems.Add<Recorder>("Outer");
  // Only the parent receives the journal. The inner Recorder can write to it because nested groups
  // inherit their parent's objects.
  systems.Inject(&journal);

  systems.Init();
  systems.Run();
  systems.Destroy();

  EXPECT_EQ(journal.lines,
            (std::vector<std::string>{"Inner.Init", "Outer.Init", "Inner.Run", "Outer.Run",
                                      "Outer.Destroy", "Inner.Destroy"}));
}

// Captures what it was given at Init (every field is filled before the first Init runs).
class Probe : public ecs::InitSystem {
 public:
  void Init() override {
    // Copied during Init, so a test can tell a field filled beforehand from one filled only later.
    managerAtInit = _manager.get();
    worldAtInit = &GetWorld();
  }

  // Inject fields take objects handed to the group, while filter and world fields are filled from
  // the group's world. They are public so that tests can inspect them from outside.
  ecs::Inject<Manager> _manager{this};
  ecs::Inject<DerivedManager> _derived{this};
  ecs::Inject<Sound> _sound{this};
  ecs::Inject<Journal> _journal{this};
  ecs::FilterField<Player> _filter{this};
  ecs::FilterField<Player, AnimationRequest> _requests{this};
  ecs::WorldField _world{this};
  Manager* managerAtInit = nullptr;
  ecs::World* worldAtInit = nullptr;
};

TEST(SystemsInjection, FillsFieldsOfExactlyTheInjectedTypeInEverySystem) {
  ecs::World world;
  Manager manager;
  DerivedManager derived;
  Sound sound;
  ecs::Systems systems(world);
  // The reference must survive later Add calls, because early is still used after another Probe
  // has joined the group.
  Probe& early = systems.Add<Probe>();
  systems.Inject(&manager).Inject(&sound);
  Probe& late = systems.Add<Probe>();  // added after the Inject calls
  // If a derived object counted as a Manager, this later call would displace &manager in the
  // _manager fields.
  systems.Inject(&derived);
  EXPECT_EQ(early._manager.get(), nullptr);  // nothing is filled before Init

  systems.Init();

  for (Probe* probe : {&early, &late}) {
    EXPECT_EQ(probe->_manager.get(), &manager);
    EXPECT_EQ(probe->managerAtInit, &manager);
    EXPECT_EQ(probe->_derived.get(), &derived);
    EXPECT_EQ(probe->_sound.get(), &sound);
    EXPECT_FALSE(probe->_journal);  // never injected: stays null
    // The field wraps a filter, so it is dereferenced before the address is taken. The world keeps
    // one filter per type list, which makes comparing addresses meaningful.
    EXPECT_EQ(&*probe->_filter, &world.GetFilter<Player>());
    EXPECT_EQ(&*probe->_requests, (&world.GetFilter<Player, AnimationRequest>()));
    EXPECT_EQ(probe->_world.get(), &world);
    EXPECT_EQ(probe->worldAtInit, &world);
  }
  // Reading and writing through the field reach the test's own object, not a copy, so the 3 shows
  // up in manager.
  EXPECT_EQ(early._manager->state, 0);
  (*early._manager).state = 3;
  EXPECT_EQ(manager.state, 3);
}

TEST(SystemsInjection, LaterObjectOfATypeWinsAndNestedGroupsOverrideTheirParent) {
  ecs::World world;
  Manager first;
  Manager second;
  Manager nestedOwn;
  ecs::Systems systems(world);
  Probe& outer = systems.Add<Probe>();
  auto& nested = systems.Add<ecs::Systems>(world);
  Probe& inner = nested.Add<Probe>();
  Probe& innerOnlyParent = nested.Add<Probe>();
  // Both objects have the same type, so the second replaces the first for every field of that
  // type.
  systems.Inject(&first).Inject(&second);
  // Overrides the parent's choice for both Probes in the nested group and leaves the outer one
  // with &second.
  nested.Inject(&nestedOwn);
  // Shares the world but not the objects: injected objects follow the nesting of groups, so this
  // Probe's manager stays null.
  ecs::Systems other(world);
  Probe& parentless = other.Add<Probe>();

  systems.Init();
  other.Init();

  EXPECT_EQ(outer._manager.get(), &second);
  EXPECT_EQ(inner._manager.get(), &nestedOwn);
  EXPECT_EQ(innerOnlyParent._manager.get(), &nestedOwn);
  EXPECT_EQ(parentless._manager.get(), nullptr);
}

TEST(SystemsInjection, FilterFieldBehavesLikeItsFilter) {
  ecs::World world;
  ecs::Systems systems(world);
  Probe& probe = systems.Add<Probe>();
  // The fields are bound before any entity exists. The checks below show that they are live views
  // and not snapshots taken at Init.
  systems.Init();
  const ecs::Entity player = world.NewEntity();
  world.Add<Player>(player, {4});
  world.Add<AnimationRequest>(player, {"Idle", 1.0f});

  EXPECT_EQ(probe._filter.Count(), 1);
  EXPECT_FALSE(probe._requests.IsEmpty());
  for (int i : probe._requests) {
    EXPECT_EQ(probe._requests.GetEntity(i), player);
    EXPECT_EQ(probe._requests.Get1(i).passed, 4);
    EXPECT_EQ(probe._requests.Get2(i).animation, "Idle");
  }
  // The binding refers to the stored Player, so passed goes from 4 to 5 in the world.
  for (auto [entity, state] : probe._filter) state.passed++;
  EXPECT_EQ(world.Get<Player>(player).passed, 5);
}

// Three systems of one frame: the middle one requests an animation on the player, the others
// record what they see.
class Watcher : public ecs::RunSystem {
 public:
  void Run() override {
    int count = 0;
    for (auto [entity, player, request] : _filter) {
      seen.push_back(request.animation);
      ++count;
    }
    // A pass without a match still leaves an entry, so with at most one match the entries line up
    // with the passes.
    if (count == 0) seen.push_back("-");
  }

  std::vector<std::string> seen;

 private:
  ecs::FilterField<Player, AnimationRequest> _filter{this};
};

class Requester : public ecs::RunSystem {
 public:
  void Run() override {
    if (!requestNext) return;
    // Clearing the flag limits the requests to one pass for each time a test sets it.
    requestNext = false;
    // Adds a type that _filter does not ask for, so the filter being looped over keeps its list.
    for (auto [entity, player] : _filter) _world->Add<AnimationRequest>(entity, {"Death", 1.0f});
    // Has no Player, so no Watcher sees it. The request is its only component, and removing it
    // deletes the entity.
    _world->Add<AnimationRequest>(_world->NewEntity(), {"orphan", 1.0f});
  }

  bool requestNext = false;

 private:
  ecs::FilterField<Player> _filter{this};
  ecs::WorldField _world{this};
};

TEST(SystemsOneFrame, RequestLivesForExactlyTheRestOfItsPass) {
  ecs::World world;
  ecs::Systems systems(world);
  Watcher& before = systems.Add<Watcher>();
  Requester& requester = systems.Add<Requester>();
  Watcher& after = systems.Add<Watcher>();
  // Naming the same type twice is accepted and has the same effect as naming it once.
  systems.OneFrame<AnimationRequest>().OneFrame<AnimationRequest>();
  systems.Init();
  const ecs::Entity player = world.NewEntity();
  world.Add<Player>(player);

  systems.Run();
  // In the second pass the first Watcher has already run when the request is made, so it notes "-"
  // while the last one notes "Death". The request is removed as that pass ends, and the third pass
  // finds nothing.
  requester.requestNext = true;
  systems.Run();
  systems.Run();

  EXPECT_EQ(before.seen, (std::vector<std::string>{"-", "-", "-"}));
  EXPECT_EQ(after.seen, (std::vector<std::string>{"-", "Death", "-"}));
  EXPECT_TRUE(world.IsAlive(player));
  EXPECT_TRUE(world.Has<Player>(player));
  EXPECT_FALSE(world.Has<AnimationRequest>(player));
  EXPECT_EQ(world.EntityCount(), 1);  // the request on an empty entity took it along
}

TEST(SystemsOneFrame, RequestMadeBetweenFramesIsSeenByTheWholeNextPass) {
  ecs::World world;
  ecs::Systems systems(world);
  Watcher& first = systems.Add<Watcher>();
  Watcher& last = systems.Add<Watcher>();
  systems.OneFrame<AnimationRequest>();
  systems.Init();
  const ecs::Entity player = world.NewEntity();
  world.Add<Player>(player);
  // Made outside a pass, this request is there from the start of the next one. Removal comes after
  // the last system, so both Watchers see "Idle" once.
  world.Add<AnimationRequest>(player, {"Idle", 1.0f});

  systems.Run();
  systems.Run();

  EXPECT_EQ(first.seen, (std::vector<std::string>{"Idle", "-"}));
  EXPECT_EQ(last.seen, (std::vector<std::string>{"Idle", "-"}));
}

using SystemsMisuseDeathTest = ::testing::Test;

TEST_F(SystemsMisuseDeathTest, LifeCycleOutOfOrderStops) {
  ecs::World world;
  ecs::Systems systems(world);
  // Each death check runs in a child process, so the group here stays as it was and can still take
  // systems and be initialised.
  EXPECT_DEATH(systems.Run(), "before Init");
  Probe& probe = systems.Add<Probe>();
  EXPECT_DEATH(probe._filter.Count(), "before Systems::Init");
  EXPECT_DEATH(probe.GetWorld(), "before Systems::Init");
  systems.Init();
  EXPECT_DEATH(systems.Add<Probe>(), "after Systems::Init");
  EXPECT_DEATH(systems.Init(), "once");
  // Init leaves a field without a matching object null, and using it aborts with a message of its
  // own.
  EXPECT_DEATH(probe._journal->lines.clear(), "never injected");
  systems.Destroy();
  EXPECT_DEATH(systems.Run(), "after Destroy");
}

}  // namespace
