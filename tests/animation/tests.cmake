lf_test(test_animation
  animation/AnimatorTest.cpp
  animation/EffectsTest.cpp
)
