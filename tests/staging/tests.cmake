# The look's direction as the game runs: fog and sky per location, the timing marker, the flash
# on a good swipe, the shake on a near miss, the victory and knock-back moves.
lf_test(test_staging
  staging/LookDirectorTest.cpp
)
