/*
 * Checks how volumes of different shapes are tested against each other and when the physics
 * reports a contact to components. ContactLog is the probe: it sits on the player and on the
 * hazards and notes whom it met and after how many physics steps. The tests place or move objects,
 * run frames and read the logs. A contact is reported once per entry and to both sides, provided
 * one of the two objects carries the actor tag. Overlap can also be asked directly, without
 * running a frame.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

#include "support/EngineFixture.h"

namespace {

using engine::Collider;

// Records the contact calls its object gets, and the frame phase they came in.
class ContactLog : public engine::ComponentOf<ContactLog> {
 public:
  std::vector<std::string> contacts;
  int physicsSteps = 0;
  // Minus one stands for "no contact yet", since zero could be a real step count.
  int stepsAtFirstContact = -1;
  bool deactivateOnContact = false;
  void OnPhysicsStep() override { ++physicsSteps; }
  void OnTriggerContact(Collider& other) override {
    if (stepsAtFirstContact < 0) stepsAtFirstContact = physicsSteps;
    // The name is copied instead of keeping a pointer, so the log can still be read after the
    // other object has been destroyed.
    contacts.push_back(other.GetObject().name);
    // Switching its own object off from inside the handler changes the set of live volumes while
    // contacts are being reported.
    if (deactivateOnContact) GetObject().SetActive(false);
  }
};

// Moves its object by a fixed step in every physics step.
class Mover : public engine::ComponentOf<Mover> {
 public:
  glm::vec3 step{0.f};
  void OnPhysicsStep() override { GetTransform().localPosition += step; }
};

class ColliderTest : public testsupport::EngineFixture {
 protected:
  engine::SceneObject* MakePlayer(glm::vec3 at) {
    engine::SceneObject* player = Scene().CreateObject("Player");
    player->tag = "Player";
    player->GetTransform().localPosition = at;
    Collider::AddCapsule(*player, 0.3f, 1.8f);
    playerLog = player->AddComponent<ContactLog>();
    return player;
  }
  engine::SceneObject* MakeHazard(const std::string& name, glm::vec3 at) {
    engine::SceneObject* hazard = Scene().CreateObject(name);
    hazard->GetTransform().localPosition = at;
    // The size is the full edge length: a hazard at z 3 reaches from z 2.5 to 3.5.
    Collider::AddBox(*hazard, {1.f, 1.f, 1.f});
    // Each call replaces hazardLog, so a test with two hazards must keep the first log before
    // making the second.
    hazardLog = hazard->AddComponent<ContactLog>();
    return hazard;
  }
  ContactLog* playerLog = nullptr;
  ContactLog* hazardLog = nullptr;
};

// One row of the overlap table. A alone can be turned; B stays aligned with the axes. Sizes are
// not given, so they are the defaults of Collider.
struct OverlapCase {
  const char* name;
  Collider::Shape shapeA;
  glm::vec3 positionA;
  glm::vec3 eulerA;
  Collider::Shape shapeB;
  glm::vec3 positionB;
  bool overlap;
};

TEST_F(ColliderTest, OverlapOfShapePairs) {
  // A square of 2 by 2 in the plane z = 0. It is handed to all the colliders of the table, but
  // matters for the Area shape.
  const std::array<glm::vec3, 4> square{glm::vec3(-1, -1, 0), glm::vec3(-1, 1, 0),
                                        glm::vec3(1, 1, 0), glm::vec3(1, -1, 0)};
  using S = Collider::Shape;
  // The rows lie close to the limits of boxes with edge 1 and spheres of radius 0.5. The turned
  // box reaches half its diagonal, 0.707, and with the other's 0.5 that makes 1.207, just over the
  // distance of 1.2. The sphere at (0.9, 0.9) is 0.566 from the box corner at (0.5, 0.5), so it
  // misses although the bounding boxes of the two overlap. The sphere beside the area ends at x
  // 1.1, past the square's edge at 1.
  const OverlapCase cases[] = {
      {"boxes apart", S::Box, {0, 0, 0}, {}, S::Box, {1.2f, 0, 0}, false},
      {"boxes overlapping", S::Box, {0, 0, 0}, {}, S::Box, {0.9f, 0.3f, 0}, true},
      {"box turned 45 degrees reaches further",
       S::Box,
       {0, 0, 0},
       {0, 0, 45},
       S::Box,
       {1.2f, 0, 0},
       true},
      {"spheres touching", S::Sphere, {0, 0, 0}, {}, S::Sphere, {0.999f, 0, 0}, true},
      {"spheres apart", S::Sphere, {0, 0, 0}, {}, S::Sphere, {1.01f, 0, 0}, false},
      {"sphere near box corner", S::Sphere, {0.9f, 0.9f, 0}, {}, S::Box, {0, 0, 0}, false},
      {"sphere on box face", S::Sphere, {0.95f, 0, 0}, {}, S::Box, {0, 0, 0}, true},
      {"capsule end reaches sphere", S::Capsule, {0, 0, 0}, {}, S::Sphere, {0, 1.4f, 0}, true},
      {"capsule side misses sphere", S::Capsule, {0, 0, 0}, {}, S::Sphere, {1.1f, 0, 0}, false},
      {"sphere through area", S::Sphere, {0.5f, 0.5f, 0.2f}, {}, S::Area, {0, 0, 0}, true},
      {"sphere beside area", S::Sphere, {1.6f, 0, 0}, {}, S::Area, {0, 0, 0}, false},
      {"sphere in front of area", S::Sphere, {0, 0, 0.6f}, {}, S::Area, {0, 0, 0}, false},
      {"box crossing area", S::Box, {0, 0, 0}, {}, S::Area, {0, 0, 0}, true},
  };
  for (const OverlapCase& c : cases) {
    engine::SceneObject* a = Scene().CreateObject("a");
    engine::SceneObject* b = Scene().CreateObject("b");
    auto make = [&](engine::SceneObject& object, S shape) {
      Collider* collider = object.AddComponent<Collider>();
      collider->shape = shape;
      collider->corners = square;
      return collider;
    };
    Collider* ca = make(*a, c.shapeA);
    Collider* cb = make(*b, c.shapeB);
    a->GetTransform().localPosition = c.positionA;
    a->GetTransform().SetLocalEulerAngles(c.eulerA);
    b->GetTransform().localPosition = c.positionB;
    EXPECT_EQ(Collider::Overlap(*ca, *cb), c.overlap) << c.name;
    // Mixed pairs such as sphere and box arrive in either order, and the answer must not depend on
    // which comes first.
    EXPECT_EQ(Collider::Overlap(*cb, *ca), c.overlap) << c.name << " (swapped)";
    // No frame runs in this loop, so the objects are removed at once instead of being left for the
    // end of a frame.
    Scene().DestroyImmediate(a);
    Scene().DestroyImmediate(b);
  }
}

TEST_F(ColliderTest, ScaledParentGrowsTheVolume) {
  engine::SceneObject* parent = Scene().CreateObject("parent");
  parent->GetTransform().localScale = glm::vec3(3.f);
  engine::SceneObject* child = Scene().CreateObject("child", &parent->GetTransform());
  Collider* box = Collider::AddBox(*child, {1, 1, 1});
  engine::SceneObject* probe = Scene().CreateObject("probe");
  probe->GetTransform().localPosition = {1.4f, 0, 0};
  Collider* point = Collider::AddSphere(*probe, 0.01f);
  // Under the scale of 3 the box reaches 1.5 from its centre, so the probe at 1.4 is inside. Back
  // at scale 1 it reaches 0.5 and the probe is outside. No step lies between the two checks, so
  // the size has to follow the transform directly.
  EXPECT_TRUE(Collider::Overlap(*box, *point));
  parent->GetTransform().localScale = glm::vec3(1.f);
  EXPECT_FALSE(Collider::Overlap(*box, *point));
}

TEST_F(ColliderTest, ContactOnceWhenThePlayerEntersAndAgainAfterLeaving) {
  engine::SceneObject* player = MakePlayer({0, 0, 0});
  MakeHazard("Laser", {0, 0, 3});
  auto* mover = player->AddComponent<Mover>();
  mover->step = {0, 0, 0.1f};  // 5 units per second
  StepSeconds(0.5f);           // front of the capsule at z 2.8 + 0.3: inside the box from z 2.5
  ASSERT_EQ(hazardLog->contacts.size(), 1u);
  EXPECT_EQ(hazardLog->contacts[0], "Player");
  ASSERT_EQ(playerLog->contacts.size(), 1u);
  EXPECT_EQ(playerLog->contacts[0], "Laser");
  // At 5 units per second the player is now at about z 3, the middle of the box.
  StepSeconds(0.1f);  // still inside: no new contact
  EXPECT_EQ(hazardLog->contacts.size(), 1u);
  mover->step = {0, 0, 0};
  player->GetTransform().localPosition = {0, 0, 10};
  // The physics has to see the two apart before it can count a new entry; without these frames the
  // second move would look like one long stay.
  Step(2);
  player->GetTransform().localPosition = {0, 0, 3};
  Step(2);
  EXPECT_EQ(hazardLog->contacts.size(), 2u);
}

TEST_F(ColliderTest, ContactComesInThePhysicsStepThatMovedThePlayer) {
  engine::SceneObject* player = MakePlayer({0, 0, 0});
  MakeHazard("Laser", {0, 0, 5});
  auto* mover = player->AddComponent<Mover>();
  Step(1);  // components start
  // Frames of 1/60 s hold at most one 0.02 s step; run until a frame has one.
  int guard = 0;
  while (playerLog->physicsSteps == 0 && guard++ < 5) Step(1);
  // The next step moves the player into the volume; the pass after it reports in that frame.
  mover->step = {0, 0, 5};
  // The shared guard limits both loops, so a clock that yields no physics step makes the checks
  // fail instead of hanging the test.
  int steps = playerLog->physicsSteps;
  while (playerLog->physicsSteps == steps && guard++ < 10) Step(1);
  mover->step = {0, 0, 0};
  EXPECT_EQ(hazardLog->contacts.size(), 1u);
  // Both logs started in the same frame and count the same steps, so the hazard's number can be
  // compared with the player's.
  EXPECT_EQ(hazardLog->stepsAtFirstContact, steps + 1);
}

TEST_F(ColliderTest, DeadVolumesAndOtherObjectsDoNotReport) {
  engine::SceneObject* player = MakePlayer({0, 0, 0});
  engine::SceneObject* hazard = MakeHazard("Flame", {0, 0, 0});
  Collider* flameVolume = hazard->GetComponent<Collider>();
  // Just the volume is switched off. The object and its log stay active, so an empty log is due to
  // the volume.
  flameVolume->SetEnabled(false);
  // Two non-player volumes overlapping each other, away from the player.
  engine::SceneObject* crate = Scene().CreateObject("Crate");
  crate->GetTransform().localPosition = {10, 0, 0};
  Collider::AddBox(*crate, {1, 1, 1});
  auto* crateLog = crate->AddComponent<ContactLog>();
  engine::SceneObject* wall = Scene().CreateObject("Wall");
  wall->GetTransform().localPosition = {10.5f, 0, 0};
  Collider::AddBox(*wall, {1, 1, 1});
  Step(5);
  EXPECT_TRUE(hazardLog->contacts.empty());
  EXPECT_TRUE(crateLog->contacts.empty());  // two non-player volumes never report
  flameVolume->SetEnabled(true);            // the flame lights up around the player
  // Nobody moves here: a volume that becomes live around the player counts as an entry.
  Step(2);
  EXPECT_EQ(hazardLog->contacts.size(), 1u);
  // An inactive player reports nothing either.
  player->SetActive(false);
  hazard->GetTransform().localPosition = {0, 0, 50};
  Step(2);
  // Going away and coming back would be a second contact if the player were active.
  hazard->GetTransform().localPosition = {0, 0, 0};
  Step(2);
  EXPECT_EQ(hazardLog->contacts.size(), 1u);
}

TEST_F(ColliderTest, NoContactWhileGameTimeStands) {
  MakePlayer({0, 0, 0});
  MakeHazard("Laser", {0, 0, 0});
  Engine().GetTime().timeScale = 0.f;
  // With a time scale of 0 the frames pass, but no game time builds up for a physics step. The
  // overlap is not lost: it is reported as soon as time runs again.
  Step(10);
  EXPECT_TRUE(hazardLog->contacts.empty());
  Engine().GetTime().timeScale = 1.f;
  Step(2);
  EXPECT_EQ(hazardLog->contacts.size(), 1u);
}

TEST_F(ColliderTest, OnlyObjectsCarryingTheEnginesActorTagFindContacts) {
  engine::SceneObject* player = MakePlayer({0, 0, 0});
  MakeHazard("Laser", {0, 0, 0});
  Engine().GetPhysics().SetActorTag("Runner");
  Step(2);
  EXPECT_TRUE(hazardLog->contacts.empty()) << "the tag \"Player\" means nothing to the engine";
  player->tag = "Runner";
  // Changing the tag of a live object is enough; it need not be made again.
  Step(2);
  ASSERT_EQ(hazardLog->contacts.size(), 1u);
  EXPECT_EQ(playerLog->contacts, (std::vector<std::string>{"Laser"}));
  // No tag at all: nobody is an actor, not even objects with an empty tag.
  Engine().GetPhysics().SetActorTag("");
  player->tag = "";
  // This also points hazardLog at the new hazard's empty log. The hazards carry no tag either, so
  // if an empty actor tag matched, all these overlapping objects would report each other.
  MakeHazard("Flame", {0, 0, 0.1f});
  Step(2);
  EXPECT_TRUE(hazardLog->contacts.empty());
}

TEST_F(ColliderTest, HandlersMaySwitchOffAndDestroyVolumes) {
  MakePlayer({0, 0, 0});
  engine::SceneObject* first = MakeHazard("Key", {0, 0, 0});
  hazardLog->deactivateOnContact = true;
  ContactLog* firstLog = hazardLog;
  // Slightly higher, yet still touching the capsule, so both contacts are due together. The first
  // hazard switching itself off must not cost the second its contact.
  engine::SceneObject* second = MakeHazard("Gift", {0, 0.2f, 0});
  ContactLog* secondLog = hazardLog;
  Step(2);
  EXPECT_EQ(firstLog->contacts.size(), 1u);
  EXPECT_EQ(secondLog->contacts.size(), 1u);
  EXPECT_FALSE(first->ActiveSelf());
  Scene().Destroy(second);
  Step(2);
  // The key's inactive volume is not counted, and the destroyed one is gone.
  EXPECT_EQ(Engine().GetPhysics().ColliderCount(), 1u);  // the player's
}

TEST_F(ColliderTest, TemplateCopiesGetTheirOwnVolumes) {
  engine::SceneObject* root = Engine().Templates().Create("Obstacles/Test", "Grid");
  engine::SceneObject* beam = Engine().Templates().CreateChild(*root, "Beam");
  Collider::AddBox(*beam, {2, 0.1f, 0.1f});
  beam->AddComponent<ContactLog>();
  EXPECT_EQ(Engine().GetPhysics().ColliderCount(), 0u);  // templates are never live
  MakePlayer({0, 0, 0});
  engine::SceneObject* copy = Scene().Instantiate(*root);
  Step(2);
  // The log sits on the child Beam, so it is searched for below the root of the copy.
  auto* copyLog = copy->GetComponentInChildren<ContactLog>();
  ASSERT_NE(copyLog, nullptr);
  EXPECT_EQ(copyLog->contacts.size(), 1u);
  // The player's capsule and the copy's beam; the template's own volume still does not count.
  EXPECT_EQ(Engine().GetPhysics().ColliderCount(), 2u);
}

}  // namespace
