target_sources(lf_game PRIVATE
  core/GameManager.cpp
  core/GameManagerBoosters.cpp
  core/GameManagerConnection.cpp
  core/GameManagerLevelFlow.cpp
  core/GameManagerObstacleSettings.cpp
  core/GameManagerSkins.cpp
)
