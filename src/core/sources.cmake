target_sources(lf_game PRIVATE
  core/ConnectionCheck.cpp
  core/GameManager.cpp
  core/GameManagerBoosters.cpp
  core/GameManagerLevelFlow.cpp
  core/GameManagerObstacleSettings.cpp
  core/SkinsEconomy.cpp
)
