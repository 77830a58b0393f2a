/*
 * Follows a breakable from bare template to pieces at rest on the floor, once as glass and once as
 * wall. Each round builds the template, has LookDresser add the pieces, checks their shape, colour
 * and spread, then breaks a scene copy and steps time while the pieces fly and settle. The order
 * matters: pieces must be in the template before it is copied, and component types must be
 * registered for the copy's links to point at its own parts.
 */
#include <gtest/gtest.h>

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/TemplateStore.h"
#include "engine/render/MeshRenderer.h"

#include "look/Shatter.h"
#include "objects/DestructibleFrags.h"
#include "objects/DestructibleObject.h"
#include "objects/GameComponents.h"
#include "objects/Trigger.h"
#include "staging/LookDresser.h"
#include "support/EngineFixture.h"

namespace {

using namespace lightfoot;

// A breakable obstacle as the content makes them: a pane 4 wide and 8 high standing on the
// floor, a solid with the contact trigger and six inactive fragments.
class ShatterTest : public testsupport::EngineFixture {
 protected:
  // Registered as the game does: template copies remap the handle fields of registered types.
  ShatterTest() { RegisterGameComponents(registry); }

  // Builds the hierarchy and links solid, trigger and fragments to the pane by hand. The type sets
  // only the trigger; the material is the same for glass and wall.
  engine::SceneObject& MakeTemplate(const char* path, Trigger::Type type) {
    engine::TemplateStore& templates = Engine().Templates();
    engine::SceneObject* root = templates.Create(path, "Breakable");
    engine::SceneObject* part = templates.CreateChild(*root, "Pane");
    // The centre is at 4 and the height is 8, so the pane reaches from y = 0 to y = 8.
    part->GetTransform().localPosition = {0.f, 4.f, 0.f};
    part->GetTransform().localScale = {4.f, 8.f, 0.2f};
    auto* pane = part->AddComponent<DestructibleObject>();
    engine::SceneObject* solid = templates.CreateChild(*part, "Solid");
    pane->solid = solid->AddComponent<engine::MeshRenderer>();
    pane->solid->material = {"Glass",
                             engine::MaterialKind::Transparent,
                             {0.6f, 0.85f, 1.f, 0.4f},
                             engine::Color::Clear()};
    auto* trigger = solid->AddComponent<Trigger>();
    trigger->type = type;
    pane->trigger = trigger;
    engine::SceneObject* fragsObject = templates.CreateChild(*part, "Frags");
    auto* frags = fragsObject->AddComponent<DestructibleFrags>();
    for (int i = 0; i < 6; ++i)
      templates.CreateChild(*fragsObject, "F")->AddComponent<engine::MeshRenderer>();
    // Runs once the six children exist and before the object is switched off; the later count of
    // pieces + 6 includes those six renderers.
    frags->Setup();
    fragsObject->SetActive(false);
    pane->frags = frags;
    return *root;
  }

  engine::ComponentRegistry registry;
};

TEST_F(ShatterTest, PanesAndWallsGetPiecesThatCoverTheSolidAndFlyApartWhenBroken) {
  struct Case {
    Trigger::Type type;
    engine::MeshKind pieceMesh;
  };
  for (Case c : {Case{Trigger::Type::Glass, engine::MeshKind::Custom},
                 Case{Trigger::Type::Wall, engine::MeshKind::Box}}) {
    SCOPED_TRACE(static_cast<int>(c.type));
    engine::SceneObject& breakable =
        MakeTemplate(c.type == Trigger::Type::Glass ? "Glass" : "Wall", c.type);
    engine::SceneObject& part = breakable.GetTransform().Find("Pane")->GetObject();
    // Dressing is given the pane part, not the template's root, and a repeat on the same part must
    // return false.
    ASSERT_TRUE(LookDresser::DressBreakable(part, Engine().Templates()));
    EXPECT_FALSE(LookDresser::DressBreakable(part, Engine().Templates())) << "dressed once";

    auto* frags = part.GetComponentInChildren<DestructibleFrags>(true);
    // The part is stretched to 4 in x, so the fragments' parent needs a local 0.25 to come out at
    // 1; otherwise the pieces would be stretched as well.
    EXPECT_NEAR(frags->GetTransform().LossyScale().x, 1.f, 1e-5f) << "pieces in world units";
    size_t pieces = 0;
    // Both start outside the pane's range of 0 to 8, so the first piece replaces them.
    float lowest = 10.f, highest = -10.f;
    for (engine::Transform* child : frags->GetTransform().Children()) {
      auto* renderer = child->GetObject().GetComponent<engine::MeshRenderer>();
      if (child->GetObject().name != Shatter::PieceName) {
        EXPECT_EQ(renderer->mesh, engine::MeshKind::None) << "the old fragments draw nothing";
        continue;
      }
      ++pieces;
      EXPECT_EQ(renderer->mesh, c.pieceMesh);
      // Pieces take over the solid's colour, including its alpha of 0.4.
      EXPECT_EQ(renderer->material.color, engine::Color(0.6f, 0.85f, 1.f, 0.4f));
      lowest = std::min(lowest, child->Position().y);
      highest = std::max(highest, child->Position().y);
    }
    EXPECT_GE(pieces, 12u);
    EXPECT_EQ(frags->renderers.size(), pieces + 6) << "the pieces fade with the fragments";
    // Piece centres below 1 and above 6 show that the pieces spread over the pane's height instead
    // of gathering in the middle.
    EXPECT_LT(lowest, 1.f);
    EXPECT_GT(highest, 6.f);

    // Broken: the pieces fly on away from the agent and come down onto the floor.
    engine::SceneObject* copy = Scene().Instantiate(breakable);
    auto* pane = copy->GetComponentInChildren<DestructibleObject>();
    // Reached through the copy's own handle, so the pieces followed are those of the copy and not
    // the template's.
    engine::Transform* fragsCopy = &pane->frags->GetTransform();
    pane->Break(true);
    Step(1);
    // Starting positions are kept in child order, one for each piece; the old fragments are
    // skipped.
    std::vector<glm::vec3> start;
    for (engine::Transform* child : fragsCopy->Children())
      if (child->GetObject().name == Shatter::PieceName) start.push_back(child->Position());
    StepSeconds(0.4f);
    // The index moves on only for pieces, which keeps it in step with the list above. Each piece
    // must gain more than 0.3 in z within 0.4 seconds for the count to match.
    size_t i = 0, forward = 0;
    for (engine::Transform* child : fragsCopy->Children())
      if (child->GetObject().name == Shatter::PieceName)
        forward += child->Position().z > start[i++].z + 0.3f ? 1 : 0;
    EXPECT_EQ(forward, start.size());
    // Long enough for the fall to end: the motion must have stopped by itself before the resting
    // heights are checked.
    StepSeconds(3.f);
    EXPECT_FALSE(fragsCopy->GetObject().GetComponent<Shatter>()->IsMoving());
    for (engine::Transform* child : fragsCopy->Children()) {
      if (child->GetObject().name != Shatter::PieceName) continue;
      EXPECT_GE(child->Position().y, 0.f);
      EXPECT_LT(child->Position().y, 0.2f) << "lying on the floor";
    }
    // Empties the scene so the wall round does not run with the broken glass still in it.
    Scene().Clear();
  }
}

}  // namespace
