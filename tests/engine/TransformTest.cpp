/*
 * Checks transform arithmetic and the tree of parents and children on scene objects, without
 * stepping a frame. Tests set local fields directly and read the world pose at once, so it must
 * follow from the current values along the parent chain. Poses are compared with a tolerance,
 * because rotations rarely give exact floats.
 */
#include <glm/gtc/epsilon.hpp>
#include <gtest/gtest.h>

#include "support/EngineFixture.h"

namespace {

using testsupport::EngineFixture;

::testing::AssertionResult Near(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
  if (glm::all(glm::epsilonEqual(a, b, eps))) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs ("
                                       << b.x << ", " << b.y << ", " << b.z << ")";
}

class TransformTest : public EngineFixture {};

TEST_F(TransformTest, WorldPoseComposesParentsPositionRotationAndScale) {
  auto& parent = Scene().CreateObject("parent")->GetTransform();
  parent.localPosition = {10.f, 0.f, 0.f};
  parent.SetLocalEulerAngles({0.f, 90.f, 0.f});  // +z turns to +x
  parent.localScale = glm::vec3(2.f);
  auto& child = Scene().CreateObject("child", &parent)->GetTransform();
  // Scaled by 2 this is (0, 0, 2), the parent's turn makes it (2, 0, 0), and the parent's position
  // brings it to (12, 0, 0).
  child.localPosition = {0.f, 0.f, 1.f};
  EXPECT_TRUE(Near(child.Position(), {12.f, 0.f, 0.f}));
  EXPECT_TRUE(Near(child.Forward(), {1.f, 0.f, 0.f}));
  EXPECT_TRUE(Near(child.LossyScale(), glm::vec3(2.f)));
  // The way back: the offset from the parent is (0, 0, 4), undoing the turn gives (-4, 0, 0), and
  // dividing by the scale of 2 gives (-2, 0, 0).
  child.SetPosition({10.f, 0.f, 4.f});
  EXPECT_TRUE(Near(child.localPosition, {-2.f, 0.f, 0.f}));
  EXPECT_TRUE(Near(child.InverseTransformPoint(child.Position()), {0.f, 0.f, 0.f}));
}

TEST_F(TransformTest, ReparentingKeepsOrResetsTheWorldPose) {
  auto& a = Scene().CreateObject("a")->GetTransform();
  a.localPosition = {5.f, 0.f, 0.f};
  a.SetLocalEulerAngles({0.f, 0.f, 90.f});
  auto& b = Scene().CreateObject("b")->GetTransform();
  b.localPosition = {1.f, 2.f, 3.f};

  // With true the world pose is kept, so the local values have to change to make up for the
  // parent's offset and turn.
  b.SetParent(&a, true);
  EXPECT_TRUE(Near(b.Position(), {1.f, 2.f, 3.f}));
  EXPECT_TRUE(Near(b.EulerAngles(), {0.f, 0.f, 0.f}));

  auto& c = Scene().CreateObject("c")->GetTransform();
  c.localPosition = {1.f, 0.f, 0.f};
  // With false the local values are kept and the object moves: (1, 0, 0) turned by 90 degrees
  // about z is (0, 1, 0), and the parent's position makes it (5, 1, 0).
  c.SetParent(&a, false);
  EXPECT_TRUE(Near(c.localPosition, {1.f, 0.f, 0.f}));
  EXPECT_TRUE(Near(c.Position(), {5.f, 1.f, 0.f}));
}

TEST_F(TransformTest, ChildrenAreOrderedAndFoundByPath) {
  auto& root = Scene().CreateObject("root")->GetTransform();
  auto& first = Scene().CreateObject("first", &root)->GetTransform();
  auto& second = Scene().CreateObject("second", &root)->GetTransform();
  Scene().CreateObject("leaf", &second);
  EXPECT_EQ(root.GetChild(0), &first);
  EXPECT_EQ(root.GetChild(1), &second);
  first.SetAsLastSibling();
  EXPECT_EQ(root.GetChild(0), &second);
  EXPECT_EQ(first.GetSiblingIndex(), 1u);
  ASSERT_NE(root.Find("second/leaf"), nullptr);
  EXPECT_EQ(root.Find("second/leaf")->GetObject().name, "leaf");
  EXPECT_EQ(root.Find("second/missing"), nullptr);
  root.SetParent(&second);  // a cycle is refused
  EXPECT_EQ(root.Parent(), nullptr);
}

TEST_F(TransformTest, EulerAnglesRoundTrip) {
  // One rotation can be written with several sets of angles. These must come back in the same
  // form, as 270 and 315 and not as -90 and -45.
  for (glm::vec3 angles :
       {glm::vec3(10.f, 20.f, 30.f), glm::vec3(0.f, 270.f, 0.f), glm::vec3(45.f, 0.f, 315.f)}) {
    EXPECT_TRUE(Near(engine::EulerFromQuat(engine::QuatFromEuler(angles)), angles, 1e-3f));
  }
}

}  // namespace
