lf_test(test_physics
  physics/ColliderTest.cpp
)
