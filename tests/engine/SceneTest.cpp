/*
 * Checks how a scene runs its components and how object trees are copied. Small components defined
 * here either note the calls they get or hold handles in different ways; the tests build objects
 * from them, advance frames with Step and compare the notes or the handle targets. Copy tests
 * build a template, point its handles inside and outside the tree, instantiate it and expect inner
 * handles to lead into the copy while outer ones stay. Destruction normally waits for the end of a
 * frame, so those tests look at handles both before and after a Step.
 */
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ComponentRegistry.h"
#include "engine/Remap.h"

#include "support/EngineFixture.h"

namespace {

using testsupport::EngineFixture;

// Records every life-cycle call into a shared journal.
class Recorder : public engine::ComponentOf<Recorder> {
 public:
  // Not owned, and null until a test sets it. On an active object AddComponent has already run
  // OnCreate and OnEnable by then, so those two calls are missing from the journal; on an inactive
  // one they come later and are recorded.
  std::vector<std::string>* journal = nullptr;
  std::string label;

  void OnCreate() override { Note("create"); }
  void OnEnable() override { Note("enable"); }
  void OnStart() override { Note("start"); }
  void OnFrame() override { Note("frame"); }
  void OnPhysicsStep() override { Note("physics"); }
  void OnEndOfFrame() override { Note("end"); }
  void OnDisable() override { Note("disable"); }
  void OnDestroy() override { Note("destroy"); }

 private:
  // Entries read "label:call", for example "child:enable", so several recorders can share one
  // journal and still be told apart. Without a journal the call is dropped.
  void Note(const std::string& what) {
    if (journal) journal->push_back(label + ":" + what);
  }
};

// A component holding handles, to check that copies point into their own tree.
class Linker : public engine::ComponentOf<Linker> {
 public:
  engine::Handle<engine::SceneObject> target;
  engine::Handle<engine::Transform> targetTransform;
  engine::Handle<Linker> peer;
  // Moves the handles one by one, in code. A handle added to this class has to be added here too,
  // or its copy keeps pointing into the template.
  void RemapHandles(const engine::RemapTable& table) override {
    table.Remap(target);
    table.Remap(targetTransform);
    table.Remap(peer);
  }
};

// Handles listed in a field table and no remap code of its own: registering it is enough.
class Follower : public engine::ComponentOf<Follower> {
 public:
  engine::Handle<engine::SceneObject> target;
  std::vector<engine::Handle<engine::Transform>> path;
  // The table takes a single handle and a vector of handles alike; the elements of path are moved
  // one by one when the object is copied.
  static void DescribeFields(engine::FieldTable<Follower>& t) {
    t.Add("target", &Follower::target);
    t.Add("path", &Follower::path);
  }
};

// A table field and a handle filled in at run time, which only its own RemapHandles knows.
class Spotter : public engine::ComponentOf<Spotter> {
 public:
  engine::Handle<engine::SceneObject> watched;
  engine::Handle<engine::SceneObject> found;  // not in the table
  // Leaves out found on purpose, so that a copy comes out right only if both the table and
  // RemapHandles are applied.
  static void DescribeFields(engine::FieldTable<Spotter>& t) {
    t.Add("watched", &Spotter::watched);
  }
  void RemapHandles(const engine::RemapTable& table) override { table.Remap(found); }
};

// A base that moves its own handle, as the screens' base does for its canvas.
class Anchored : public engine::Component {
 public:
  engine::Handle<engine::SceneObject> anchor;
  // Knows nothing of the handles in derived classes. A derived class that brings its own remapping
  // must still let this one run, or anchor stays on the template.
  void RemapHandles(const engine::RemapTable& table) override { table.Remap(anchor); }
};

// Handles listed in HandleFields, no table and no registration: ComponentOf moves them.
class Lister : public engine::ComponentOf<Lister, Anchored> {
 public:
  engine::Handle<engine::SceneObject> target;
  std::vector<engine::Handle<engine::Transform>> path;
  // The counterexample: missing from HandleFields, so a copy is expected to keep the old target.
  engine::Handle<engine::SceneObject> unlisted;
  // std::tie builds a tuple of references, so the remap changes the members themselves. Returning
  // the handles by value would move temporary copies and leave the component as it was.
  auto HandleFields() { return std::tie(target, path); }
};

class SceneTest : public EngineFixture {
 protected:
  // The engine goes first: its teardown still calls the recorders, which write to the journal.
  ~SceneTest() override { engine_.reset(); }
  // Members of a derived class are destroyed before those of its base. Without the reset in the
  // destructor the journal would be gone while the engine in the base still tears down recorders
  // that write to it.
  std::vector<std::string> journal;
};

TEST_F(SceneTest, LifeCycleCallsFollowTheFrameOrder) {
  auto* object = Scene().CreateObject("a");
  auto* recorder = object->AddComponent<Recorder>();
  // OnCreate already ran (before the journal was set); the rest is observed from here.
  recorder->journal = &journal;
  recorder->label = "a";
  backend_.SetFrameTime(0.02f);  // exactly one physics step per frame
  // The physics step of the first frame falls before OnStart, so the recorder does not get it. In
  // the second frame it has started, and "physics" comes ahead of "frame". Create and enable are
  // absent because the journal was set after them.
  Step(2);
  EXPECT_EQ(journal, (std::vector<std::string>{"a:start", "a:frame", "a:end", "a:physics",
                                               "a:frame", "a:end"}))
      << "physics steps come first in a frame, but only for started components";
}

TEST_F(SceneTest, CreationRunsCreateAndEnableAtOnceAndFrameCallsInCreationOrder) {
  for (const char* label : {"first", "second", "third"}) {
    auto* recorder = Scene().CreateObject(label)->AddComponent<Recorder>();
    recorder->journal = &journal;
    recorder->label = label;
  }
  journal.clear();
  Step(2);
  // Start and end calls are in the journal as well. Filtering them out leaves the order of the
  // frame calls, which must be the same in both frames.
  std::vector<std::string> frames;
  for (auto& entry : journal)
    if (entry.ends_with(":frame")) frames.push_back(entry);
  EXPECT_EQ(frames, (std::vector<std::string>{"first:frame", "second:frame", "third:frame",
                                              "first:frame", "second:frame", "third:frame"}));
}

TEST_F(SceneTest, InactiveObjectDefersCreateUntilActivatedAndChildrenFollowParents) {
  auto* parent = Scene().CreateObject("parent");
  parent->SetActive(false);
  // The child is itself switched on and inactive only through its parent, which is the difference
  // between ActiveSelf and ActiveInHierarchy checked below.
  auto* child = Scene().CreateObject("child", &parent->GetTransform());
  auto* recorder = child->AddComponent<Recorder>();
  recorder->journal = &journal;
  recorder->label = "child";
  // AddComponent on an inactive tree calls nothing; activity follows the parent.
  EXPECT_TRUE(child->ActiveSelf());
  EXPECT_FALSE(child->ActiveInHierarchy());
  Step();
  EXPECT_TRUE(journal.empty());
  // Create and enable run inside this call, without a Step. Here the journal was set before
  // OnCreate, so both are seen.
  parent->SetActive(true);
  EXPECT_EQ(journal, (std::vector<std::string>{"child:create", "child:enable"}));
  parent->SetActive(false);
  EXPECT_EQ(journal.back(), "child:disable");
}

TEST_F(SceneTest, DestroyIsDeferredToTheEndOfTheFrameAndEmptiesHandles) {
  auto* object = Scene().CreateObject("doomed");
  auto* child = Scene().CreateObject("child", &object->GetTransform());
  auto* recorder = child->AddComponent<Recorder>();
  recorder->journal = &journal;
  recorder->label = "child";
  engine::Handle<engine::SceneObject> objectHandle(object);
  engine::Handle<Recorder> recorderHandle(recorder);
  Step();
  // Only the parent is named; the child and its recorder must go along with it.
  Scene().Destroy(object);
  EXPECT_TRUE(objectHandle) << "destruction waits for the end of the frame";
  // Drops the calls of the first frame. The doomed recorder may still get its frame calls in the
  // next one, so the checks look at the last two entries and not at the whole journal.
  journal.clear();
  Step();
  EXPECT_FALSE(objectHandle);
  EXPECT_FALSE(recorderHandle);
  // A handle whose target has died tests false but still counts as set, which tells it apart from
  // one that was never given a target.
  EXPECT_TRUE(objectHandle.IsSet());
  // Stops the test here if there are too few entries; with fewer than two, size() - 2 would wrap
  // round to a huge index.
  ASSERT_GE(journal.size(), 2u);
  EXPECT_EQ(journal.back(), "child:destroy");
  EXPECT_EQ(journal[journal.size() - 2], "child:disable");
  EXPECT_EQ(Scene().ObjectCount(), 0u);
}

TEST_F(SceneTest, DelayedDestroyWaitsForGameTime) {
  auto* object = Scene().CreateObject("later");
  engine::Handle<engine::SceneObject> handle(object);
  Scene().Destroy(object, 0.5f);
  // The delay is 0.5 s. After 0.4 s the object is still there, the second at time scale 0 adds
  // nothing, and the last 0.2 s bring game time to about 0.6 s, past the limit.
  StepSeconds(0.4f);
  EXPECT_TRUE(handle);
  engine::Time::SetTimeScale(0.f);
  StepSeconds(1.f);
  EXPECT_TRUE(handle) << "game time stands still at time scale 0";
  engine::Time::SetTimeScale(1.f);
  StepSeconds(0.2f);
  EXPECT_FALSE(handle);
}

TEST_F(SceneTest, HandlesNeverAliasANewObjectInTheSameSlot) {
  auto* first = Scene().CreateObject("first");
  engine::Handle<engine::SceneObject> stale(first);
  // Destroys at once, without waiting for the end of the frame, so the slot is free when the
  // second object is created.
  Scene().DestroyImmediate(first);
  auto* second = Scene().CreateObject("second");
  EXPECT_FALSE(stale);
  // Comparing must tell the two apart as well, even if they share a slot. Code that keeps an old
  // handle would otherwise take the new object for the one it knew.
  EXPECT_NE(stale, engine::Handle<engine::SceneObject>(second));
}

TEST_F(SceneTest, InstantiateCopiesTheTreeRemapsInnerHandlesAndKeepsOuterOnes) {
  auto& templates = Engine().Templates();
  engine::SceneObject* outside = Scene().CreateObject("outside");
  engine::SceneObject* root = templates.Create("Tests/Linked", "Linked");
  engine::SceneObject* inner = templates.CreateChild(*root, "Inner");
  inner->tag = "Player";
  inner->GetTransform().localPosition = {1.f, 2.f, 3.f};
  auto* rootLinker = root->AddComponent<Linker>();
  auto* innerLinker = inner->AddComponent<Linker>();
  // The three handles of the root point at an object, a transform and a component of the same
  // tree, so each kind of target is tried. The inner linker points out of the tree instead.
  rootLinker->target = inner;
  rootLinker->targetTransform = &inner->GetTransform();
  rootLinker->peer = innerLinker;
  innerLinker->target = outside;

  // Only the root's name gets "(Clone)"; the child keeps its name, so a lookup by child name works
  // in a copy as in the template.
  engine::SceneObject* copy = Scene().Instantiate(*root);
  EXPECT_EQ(copy->name, "Linked(Clone)");
  ASSERT_EQ(copy->GetTransform().ChildCount(), 1u);
  engine::SceneObject& copiedInner = copy->GetTransform().GetChild(0)->GetObject();
  EXPECT_EQ(copiedInner.name, "Inner");
  EXPECT_EQ(copiedInner.tag, "Player");
  EXPECT_EQ(copiedInner.GetTransform().localPosition, glm::vec3(1.f, 2.f, 3.f));
  auto* copiedLinker = copy->GetComponent<Linker>();
  ASSERT_NE(copiedLinker, nullptr);
  EXPECT_EQ(copiedLinker->target.Get(), &copiedInner);
  EXPECT_EQ(copiedLinker->targetTransform.Get(), &copiedInner.GetTransform());
  EXPECT_EQ(copiedLinker->peer.Get(), copiedInner.GetComponent<Linker>());
  EXPECT_EQ(copiedInner.GetComponent<Linker>()->target.Get(), outside)
      << "handles to objects outside the copied tree stay as they were";
  EXPECT_EQ(rootLinker->target.Get(), inner) << "the template is untouched";
  EXPECT_FALSE(root->GetComponent<Linker>()->IsLive()) << "templates get no life-cycle calls";
  // The copy is live as soon as Instantiate returns; no Step is needed before using it.
  EXPECT_TRUE(copiedLinker->IsLive());
}

TEST_F(SceneTest, CopyRemapsTheTableHandlesOfRegisteredTypesAndRunsTheirOwnRemap) {
  // The registry is not handed to Instantiate. It is here for the effect of Register on the two
  // types: that makes a copy apply their field tables.
  engine::ComponentRegistry registry;
  registry.Register<Follower>("Follower");
  registry.Register<Spotter>("Spotter");
  auto& templates = Engine().Templates();
  engine::SceneObject* outside = Scene().CreateObject("outside");
  engine::SceneObject* root = templates.Create("Tests/Follow", "Follow");
  engine::SceneObject* inner = templates.CreateChild(*root, "Inner");
  auto* follower = root->AddComponent<Follower>();
  follower->target = inner;
  // One entry inside the tree, one outside and the root itself. In the copy they become the copied
  // inner transform, the unchanged outside one and the copied root, in the same order.
  follower->path = {&inner->GetTransform(), &outside->GetTransform(), &root->GetTransform()};
  auto* spotter = inner->AddComponent<Spotter>();
  // Points upwards, from a child to the root, so remapping must know the whole copied tree and not
  // just the part below the component.
  spotter->watched = root;
  spotter->found = inner;

  engine::SceneObject* copy = Scene().Instantiate(*root);
  engine::SceneObject& copiedInner = copy->GetTransform().GetChild(0)->GetObject();
  auto* copiedFollower = copy->GetComponent<Follower>();
  ASSERT_NE(copiedFollower, nullptr);
  EXPECT_EQ(copiedFollower->target.Get(), &copiedInner);
  ASSERT_EQ(copiedFollower->path.size(), 3u);
  EXPECT_EQ(copiedFollower->path[0].Get(), &copiedInner.GetTransform());
  EXPECT_EQ(copiedFollower->path[1].Get(), &outside->GetTransform()) << "outside stays";
  EXPECT_EQ(copiedFollower->path[2].Get(), &copy->GetTransform());
  auto* copiedSpotter = copiedInner.GetComponent<Spotter>();
  ASSERT_NE(copiedSpotter, nullptr);
  EXPECT_EQ(copiedSpotter->watched.Get(), copy) << "from the table";
  EXPECT_EQ(copiedSpotter->found.Get(), &copiedInner) << "from its own RemapHandles";
  EXPECT_EQ(follower->target.Get(), inner) << "the template is untouched";
}

TEST_F(SceneTest, CopyRemapsTheListedHandleFieldsAfterTheBasesOwn) {
  auto& templates = Engine().Templates();
  engine::SceneObject* outside = Scene().CreateObject("outside");
  engine::SceneObject* root = templates.Create("Tests/Listed", "Listed");
  engine::SceneObject* inner = templates.CreateChild(*root, "Inner");
  auto* lister = root->AddComponent<Lister>();
  // anchor, target and unlisted all aim at the same object. Any difference between them in the
  // copy therefore comes from how each one is remapped, not from where it points.
  lister->anchor = inner;
  lister->target = inner;
  lister->path = {&inner->GetTransform(), &outside->GetTransform(), &root->GetTransform()};
  lister->unlisted = inner;

  engine::SceneObject* copy = Scene().Instantiate(*root);
  engine::SceneObject& copiedInner = copy->GetTransform().GetChild(0)->GetObject();
  auto* copied = copy->GetComponent<Lister>();
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copied->anchor.Get(), &copiedInner) << "the base's own remap still runs";
  EXPECT_EQ(copied->target.Get(), &copiedInner);
  ASSERT_EQ(copied->path.size(), 3u);
  EXPECT_EQ(copied->path[0].Get(), &copiedInner.GetTransform());
  EXPECT_EQ(copied->path[1].Get(), &outside->GetTransform()) << "outside stays";
  EXPECT_EQ(copied->path[2].Get(), &copy->GetTransform());
  // The copy still refers to the template's own child here. That is the price of forgetting a
  // handle in HandleFields, and nothing reports it.
  EXPECT_EQ(copied->unlisted.Get(), inner) << "what is not listed is not moved";
  EXPECT_EQ(lister->target.Get(), inner) << "the template is untouched";
}

TEST_F(SceneTest, FindFirstSkipsInactiveObjectsUnlessAsked) {
  auto* hidden = Scene().CreateObject("hidden");
  hidden->AddComponent<Linker>();
  hidden->SetActive(false);
  EXPECT_EQ(Scene().FindFirst<Linker>(), nullptr);
  // The argument true takes in inactive objects, which proves that the component was there all
  // along and the null above came from the activity check. Find by name skips them too.
  EXPECT_NE(Scene().FindFirst<Linker>(true), nullptr);
  EXPECT_EQ(Scene().Find("hidden"), nullptr);
}

TEST_F(SceneTest, HooksMayCreateAndDestroyObjectsWhileTheSceneWalksThem) {
  class Spawner : public engine::ComponentOf<Spawner> {
   public:
    int frames = 0;
    // Changes the scene's objects while the scene is calling their hooks. The new spawner must not
    // get OnFrame in the same frame, since it would create another in turn and the frame would
    // never end.
    void OnFrame() override {
      ++frames;
      auto& scene = *GetObject().GetScene();
      scene.CreateObject("spawned")->AddComponent<Spawner>();
      // The object outlives this call because Destroy waits for the end of the frame, so the hook
      // may finish normally.
      scene.Destroy(&GetObject());
    }
  };
  Scene().CreateObject("seed")->AddComponent<Spawner>();
  for (int i = 0; i < 5; ++i) {
    Step();
    // Two objects exist after OnFrame, the old and the new; the old one goes at the end of the
    // frame, which leaves one. Five frames show that the count neither grows nor drops to zero.
    EXPECT_EQ(Scene().ObjectCount(), 1u) << "frame " << i;
  }
}

TEST_F(SceneTest, AppNotificationsReachLiveComponentsOnly) {
  class Listener : public engine::ComponentOf<Listener> {
   public:
    std::vector<std::string> seen;
    void OnAppPause(bool paused) override { seen.push_back(paused ? "pause" : "resume"); }
    void OnAppFocus(bool focused) override { seen.push_back(focused ? "focus" : "blur"); }
  };
  auto* live = Scene().CreateObject("live")->AddComponent<Listener>();
  auto* off = Scene().CreateObject("off")->AddComponent<Listener>();
  // Switches off the component while its object stays active, so the notification has to be
  // filtered by component and not just by object.
  off->SetEnabled(false);
  // The two events fall in successive frames, so Step(2) covers both and their order is fixed.
  // Pausing passes true and is noted as "pause"; losing the focus passes false and is noted as
  // "blur".
  backend_.PauseAt(NextFrame(), true);
  backend_.FocusAt(NextFrame() + 1, false);
  Step(2);
  EXPECT_EQ(live->seen, (std::vector<std::string>{"pause", "blur"}));
  EXPECT_TRUE(off->seen.empty());
}

}  // namespace
