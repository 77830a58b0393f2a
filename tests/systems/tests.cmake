lf_test(test_systems
  systems/InputSystemTest.cpp
  systems/LevelScrollSystemTest.cpp
  systems/PlayerAnimationSystemTest.cpp
  systems/PlayerMovementSystemTest.cpp
  systems/StartupTest.cpp
  systems/TimeScaleSystemTest.cpp
)
# The start sequence is checked on the assembled game scene.
target_link_libraries(test_systems PRIVATE lf_app)

# The obstacle system's suites (a program of their own: they build a larger scene).
lf_test(test_obstacles
  systems/ObstacleSystemChildItemsTest.cpp
  systems/ObstacleSystemFrameTest.cpp
  systems/ObstacleSystemJudgeTest.cpp
  systems/ObstacleSystemScrollTest.cpp
  systems/ObstacleSystemSpawnTest.cpp
)
