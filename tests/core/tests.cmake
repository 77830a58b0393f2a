lf_test(test_core
  core/GameManagerBoostersTest.cpp
  core/GameManagerTest.cpp
)
