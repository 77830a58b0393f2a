target_sources(lf_game PRIVATE
  systems/InputSystem.cpp
  systems/LevelScrollSystem.cpp
  systems/ObstacleSystem.cpp
  systems/ObstacleSystemJudge.cpp
  systems/ObstacleSystemSpawn.cpp
  systems/PlayerAnimationSystem.cpp
  systems/PlayerMovementSystem.cpp
  systems/RunSystems.cpp
  systems/Startup.cpp
  systems/TimeScaleSystem.cpp
)
