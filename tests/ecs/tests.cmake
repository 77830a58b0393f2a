# The ECS suites need nothing of the game, so they link the ECS library alone.
add_executable(test_ecs
  ecs/FilterTest.cpp
  ecs/SystemsTest.cpp
  ecs/WorldTest.cpp
)
target_link_libraries(test_ecs PRIVATE lf_ecs GTest::gtest GTest::gtest_main lf_warnings)
lf_discover_tests(test_ecs)
