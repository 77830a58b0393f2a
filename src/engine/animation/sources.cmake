target_sources(lf_engine PRIVATE
  animation/Animation.cpp
  animation/AnimationClip.cpp
  animation/Animator.cpp
  animation/DestructionBomb.cpp
  animation/ParticleEffect.cpp
)
