/*
 * Runs the particle effect and the destruction bomb through simulated time and checks their
 * particle counts, positions and playing flags. Settings are written to the component first, then
 * the effect is started, and each wait is chosen against the lifetime or duration set in that
 * test.
 */
#include <gtest/gtest.h>

#include "engine/animation/DestructionBomb.h"
#include "engine/animation/ParticleEffect.h"
#include "engine/render/MeshRenderer.h"

#include "support/EngineFixture.h"

namespace {

using engine::ParticleEffect;

class EffectsTest : public testsupport::EngineFixture {};

TEST_F(EffectsTest, ParticlesPlayStopAndClear) {
  engine::SceneObject* holder = Scene().CreateObject("Splash");
  auto* effect = holder->AddComponent<ParticleEffect>();
  effect->burst = 10;
  effect->rate = 30.f;
  effect->duration = 0.5f;
  effect->lifetime = 0.4f;
  EXPECT_FALSE(effect->IsPlaying());
  effect->Play();
  EXPECT_TRUE(effect->IsPlaying());
  EXPECT_EQ(effect->ParticleCount(), 10u);
  // Shorter than the 0.4 s lifetime, so the burst is still alive while about 30 x 0.2 = 6
  // particles join it.
  StepSeconds(0.2f);
  EXPECT_GT(effect->ParticleCount(), 10u);  // the rate adds to the burst
  effect->Stop();                           // the live particles play out
  EXPECT_TRUE(effect->IsPlaying());
  EXPECT_FALSE(effect->IsEmitting());
  // Longer than one lifetime, so even a particle emitted just before the stop has expired.
  StepSeconds(0.5f);
  EXPECT_EQ(effect->ParticleCount(), 0u);
  EXPECT_FALSE(effect->IsPlaying());

  effect->loop = true;
  effect->Play();
  // Twice the 0.5 s duration, so only looping can keep it emitting.
  StepSeconds(1.f);
  EXPECT_TRUE(effect->IsEmitting());  // a looping effect emits until stopped
  effect->Stop(true);                 // a flame put out: its particles vanish at once
  EXPECT_EQ(effect->ParticleCount(), 0u);
  EXPECT_FALSE(effect->IsPlaying());
}

TEST_F(EffectsTest, ParticlesStayWithinTheirLimitAndFall) {
  engine::SceneObject* holder = Scene().CreateObject("Fire");
  holder->GetTransform().localPosition = {0, 5, 0};
  auto* effect = holder->AddComponent<ParticleEffect>();
  effect->burst = 100;
  effect->maxParticles = 16;
  // Long enough that no particle expires during the fall; the position loop would otherwise have
  // nothing to check.
  effect->lifetime = 5.f;
  effect->startSpeed = 0.f;
  effect->gravity = {0, -10, 0};
  effect->Play();
  EXPECT_EQ(effect->ParticleCount(), 16u);
  // With no starting speed only gravity acts: 5 - 10 x 0.5 x 0.5 / 2 = 3.75, just under the limit
  // of 4.
  StepSeconds(0.5f);
  for (const auto& particle : effect->Particles()) EXPECT_LT(particle.position.y, 4.f);
  effect->Clear();
  EXPECT_EQ(effect->ParticleCount(), 0u);
}

TEST_F(EffectsTest, BombThrowsPiecesOutwardThenTheyFallAndCanBeRestored) {
  engine::SceneObject* model = Scene().CreateObject("Model");
  model->GetTransform().localPosition = {0, 1, 0};
  auto addPiece = [&](const char* name, glm::vec3 at) {
    engine::SceneObject* piece = Scene().CreateObject(name, &model->GetTransform());
    piece->GetTransform().localPosition = at;
    piece->AddComponent<engine::MeshRenderer>();
    return piece;
  };
  engine::SceneObject* left = addPiece("Left", {-0.5f, 0, 0});
  engine::SceneObject* right = addPiece("Right", {0.5f, 0, 0});
  engine::SceneObject* hidden = addPiece("Hidden", {0, 0.5f, 0});
  hidden->SetActive(false);
  auto* bomb = model->AddComponent<engine::DestructionBomb>();
  bomb->lifetime = 1.5f;
  Step(1);
  bomb->Explode();
  EXPECT_EQ(bomb->Pieces().size(), 3u);  // inactive pieces fly too, for when they are shown
  StepSeconds(0.1f);
  EXPECT_LT(left->GetTransform().Position().x, -0.6f);
  EXPECT_GT(right->GetTransform().Position().x, 0.6f);
  // Brings the time since the explosion to 2 s, past the 1.5 s lifetime.
  StepSeconds(1.9f);
  EXPECT_FALSE(bomb->IsExploding());
  EXPECT_NEAR(left->GetTransform().Position().y, 0.f, 1e-3f);  // came to rest on the floor
  float restX = right->GetTransform().Position().x;
  StepSeconds(0.5f);
  // Compared exactly, so even a slight drift would fail.
  EXPECT_EQ(right->GetTransform().Position().x, restX);  // no motion after the lifetime
  bomb->Restore();
  // Restoring brings back the local pose from before the explosion, not the resting one.
  EXPECT_EQ(left->GetTransform().localPosition, glm::vec3(-0.5f, 0, 0));
  EXPECT_EQ(right->GetTransform().localRotation, glm::quat(1, 0, 0, 0));
}

}  // namespace
