/*
 * Checks mesh data and render components by their numbers, without comparing any pixels. The mesh
 * tests need no engine: they build MeshData values and walk the positions, normals and index
 * triples. The fixture tests put cameras, a line and a mesh renderer into a scene and ask them for
 * matrices, points and colours. Together they pin down the conventions drawing depends on, such as
 * outward winding, unit normals and +x showing on the right.
 */
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshData.h"
#include "engine/render/MeshRenderer.h"

#include "support/EngineFixture.h"

namespace {

using engine::MeshData;
using engine::MeshKind;

TEST(MeshDataTest, EveryKindIsAClosedSetOfValidTriangles) {
  struct Case {
    MeshKind kind;
    // The largest distance from the centre along each axis; 0 marks the flat direction of a quad
    // or plane.
    glm::vec3 halfExtent;
  };
  // A letter is 1 high and made of 7 rows, so a cell measures 1/7 and 5 columns give a half width
  // of 2.5/7, about 0.357.
  const Case cases[] = {
      {MeshKind::Box, {0.5f, 0.5f, 0.5f}},
      {MeshKind::Cylinder, {0.5f, 1.f, 0.5f}},
      {MeshKind::Capsule, {0.5f, 1.f, 0.5f}},
      {MeshKind::Sphere, {0.5f, 0.5f, 0.5f}},
      {MeshKind::Quad, {0.5f, 0.5f, 0.f}},
      {MeshKind::Plane, {0.5f, 0.f, 0.5f}},
      {MeshKind::ExtrudedLetter, {2.5f / 7.f, 0.5f, 0.1f}},  // 5 x 7 cells
      {MeshKind::Cone, {0.5f, 1.f, 0.5f}},
  };
  // The pointers refer to the array above, which does not change or move while the meshes are in
  // use.
  std::vector<std::pair<MeshData, const Case*>> meshes;
  for (const Case& c : cases) meshes.emplace_back(MeshData::Make(c.kind, 'K'), &c);
  // The low-poly forms of the round kinds keep the same size and outward faces.
  for (const Case& c : cases)
    if (c.kind == MeshKind::Cylinder || c.kind == MeshKind::Capsule || c.kind == MeshKind::Sphere ||
        c.kind == MeshKind::Cone)
      meshes.emplace_back(MeshData::MakeRound(c.kind, 6, 2), &c);
  for (const auto& [mesh, found] : meshes) {
    const Case& c = *found;
    SCOPED_TRACE(static_cast<int>(c.kind));
    ASSERT_GT(mesh.TriangleCount(), 0u);
    ASSERT_EQ(mesh.positions.size(), mesh.normals.size());
    ASSERT_EQ(mesh.indices.size() % 3, 0u);
    glm::vec3 extent{0.f};
    for (const glm::vec3& p : mesh.positions) extent = glm::max(extent, glm::abs(p));
    // The tolerance leaves room for coarse round shapes. A ring of six corners reaches 0.5 on one
    // axis but 0.5 * cos(30°) = 0.433 on the other, which is 0.067 short.
    EXPECT_NEAR(extent.x, c.halfExtent.x, 0.08f);
    EXPECT_NEAR(extent.y, c.halfExtent.y, 0.08f);
    EXPECT_NEAR(extent.z, c.halfExtent.z, 0.08f);
    // Must stop the test on failure, because the loop below reads positions and normals through
    // these indices.
    for (std::uint32_t index : mesh.indices) ASSERT_LT(index, mesh.positions.size());
    for (const glm::vec3& n : mesh.normals) ASSERT_NEAR(glm::length(n), 1.f, 1e-4f);
    // Each triangle faces the way its vertex normals point (outward winding, seen from outside).
    for (size_t t = 0; t < mesh.indices.size(); t += 3) {
      const glm::vec3 a = mesh.positions[mesh.indices[t]];
      const glm::vec3 b = mesh.positions[mesh.indices[t + 1]];
      const glm::vec3 d = mesh.positions[mesh.indices[t + 2]];
      // The cross product of two edges points to the side from which the corners run
      // counter-clockwise, in right-handed terms. Its length is twice the triangle's area.
      const glm::vec3 face = glm::cross(b - a, d - a);
      // A triangle that has collapsed to a line or point has no direction and would fail the check
      // below.
      if (glm::length(face) < 1e-6f) continue;  // the poles of round meshes
      ASSERT_GT(glm::dot(face, mesh.normals[mesh.indices[t]]), 0.f) << "triangle " << t / 3;
    }
  }
}

TEST(MeshDataTest, AppendedPartsMoveWithTheirTransformAndKeepFacingOutward) {
  MeshData merged;
  const MeshData box = MeshData::Make(MeshKind::Box);
  merged.Append(box, glm::translate(glm::mat4(1.f), {10.f, 0.f, 0.f}));
  // Turned a quarter about y and stretched: normals follow the turn and stay unit length.
  merged.Append(box, glm::scale(glm::rotate(glm::mat4(1.f), glm::radians(90.f), {0.f, 1.f, 0.f}),
                                {4.f, 1.f, 1.f}));
  ASSERT_EQ(merged.TriangleCount(), 2 * box.TriangleCount());
  // The indices of an appended part have to be shifted by the number of vertices already there.
  // Without the shift, the last index would still point into the first box.
  ASSERT_EQ(merged.indices.back(), static_cast<std::uint32_t>(merged.positions.size() - 1));
  // The bounds start inside out, so the first vertex replaces both.
  glm::vec3 lo{1e9f}, hi{-1e9f};
  for (size_t i = 0; i < box.positions.size(); ++i) {
    EXPECT_NEAR(merged.positions[i].x, box.positions[i].x + 10.f, 1e-5f);
    // The second box's vertices follow directly after those of the first.
    lo = glm::min(lo, merged.positions[box.positions.size() + i]);
    hi = glm::max(hi, merged.positions[box.positions.size() + i]);
  }
  // The stretch is applied before the turn: x grows to 4, then the quarter turn carries it onto z.
  EXPECT_NEAR(hi.z - lo.z, 4.f, 1e-4f);  // the long side now runs along z
  EXPECT_NEAR(hi.x - lo.x, 1.f, 1e-4f);
  for (size_t t = 0; t < merged.indices.size(); t += 3) {
    const glm::vec3 a = merged.positions[merged.indices[t]];
    const glm::vec3 b = merged.positions[merged.indices[t + 1]];
    const glm::vec3 d = merged.positions[merged.indices[t + 2]];
    const glm::vec3 n = merged.normals[merged.indices[t]];
    // Stretching by 4 would also lengthen the normals if they were not brought back to unit
    // length.
    ASSERT_NEAR(glm::length(n), 1.f, 1e-4f);
    ASSERT_GT(glm::dot(glm::cross(b - a, d - a), n), 0.f) << "triangle " << t / 3;
  }
}

TEST(MeshDataTest, LettersDifferAndUnknownCharactersStillShow) {
  EXPECT_NE(MeshData::Make(MeshKind::ExtrudedLetter, 'I').TriangleCount(),
            MeshData::Make(MeshKind::ExtrudedLetter, 'W').TriangleCount());
  EXPECT_EQ(MeshData::Make(MeshKind::ExtrudedLetter, 'a').TriangleCount(),
            MeshData::Make(MeshKind::ExtrudedLetter, 'A').TriangleCount());
  // A space gives a mesh without triangles, so users of letter meshes have to accept an empty one.
  EXPECT_GT(MeshData::Make(MeshKind::ExtrudedLetter, '#').TriangleCount(), 0u);
  EXPECT_EQ(MeshData::Make(MeshKind::ExtrudedLetter, ' ').TriangleCount(), 0u);
}

class RenderObjectsFixture : public testsupport::EngineFixture {};

TEST_F(RenderObjectsFixture, MainCameraIsTheLowestDepthWindowCamera) {
  auto* preview = Scene().CreateObject("Preview")->AddComponent<engine::Camera>();
  preview->targetTexture = engine::RenderTexture::Create();
  // The lowest depth of all: this camera would win if those drawing into a texture were not left
  // out.
  preview->depth = -10;
  auto* second = Scene().CreateObject("Second")->AddComponent<engine::Camera>();
  second->depth = 2;
  auto* main = Scene().CreateObject("Main")->AddComponent<engine::Camera>();
  main->depth = 1;
  EXPECT_EQ(engine::Camera::Main(), main);
  main->GetObject().SetActive(false);
  // An inactive camera does not count, so the next higher depth takes over.
  EXPECT_EQ(engine::Camera::Main(), second);
  EXPECT_EQ(preview->targetTexture->width, 256);
}

TEST_F(RenderObjectsFixture, CameraSeesWhatLiesAheadOnTheRightAsRight) {
  auto* camera = Scene().CreateObject("Camera")->AddComponent<engine::Camera>();
  // The view matrix is applied first, then the projection. The camera stands unturned at the
  // origin and looks along +z.
  const glm::mat4 viewProjection = camera->ProjectionMatrix(9.f / 16.f) * camera->ViewMatrix();
  const glm::vec4 ahead = viewProjection * glm::vec4{1.f, 0.5f, 10.f, 1.f};
  // A negative w would flip the signs in the divisions below.
  ASSERT_GT(ahead.w, 0.f);
  EXPECT_GT(ahead.x / ahead.w, 0.f);  // +x of the world shows right of centre
  EXPECT_GT(ahead.y / ahead.w, 0.f);
  const glm::vec4 behind = viewProjection * glm::vec4{0.f, 0.f, -10.f, 1.f};
  EXPECT_LT(behind.w, 0.f);
}

TEST_F(RenderObjectsFixture, LinePointsInLocalSpaceFollowTheObject) {
  engine::SceneObject* object = Scene().CreateObject("Laser");
  object->GetTransform().localPosition = {0, 1, 5};
  auto* line = object->AddComponent<engine::LineRenderer>();
  line->SetPositionCount(2);
  line->SetPosition(0, {-1, 0, 0});
  line->SetPosition(1, {1, 0, 0});
  line->SetPosition(5, {9, 9, 9});  // out of range: ignored
  // Line points are in world space by default, so the object's own position is not added.
  EXPECT_EQ(line->WorldPositions()[1], (glm::vec3{1, 0, 0}));
  line->useWorldSpace = false;
  // The local point (1, 0, 0) moved by the object's position (0, 1, 5).
  EXPECT_EQ(line->WorldPositions()[1], (glm::vec3{1, 1, 5}));

  auto* box = object->AddComponent<engine::MeshRenderer>();
  box->material.color = {1, 0.5f, 1, 1};
  box->color = {0.5f, 1, 1, 0.5f};
  // The two colours are multiplied channel by channel: red 1 * 0.5, green 0.5 * 1, blue 1 * 1,
  // alpha 1 * 0.5.
  EXPECT_EQ(box->FinalColor(), (engine::Color{0.5f, 0.5f, 1, 0.5f}));
}

}  // namespace
