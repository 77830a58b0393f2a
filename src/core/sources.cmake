target_sources(lf_game PRIVATE
  core/ChallengeCode.cpp
  core/ConnectionCheck.cpp
  core/DailyChallenge.cpp
  core/EndlessRun.cpp
  core/GameManager.cpp
  core/GameManagerBoosters.cpp
  core/GameManagerLevelFlow.cpp
  core/GameManagerObstacleSettings.cpp
  core/GameModes.cpp
  core/SkinsEconomy.cpp
  core/StarRating.cpp
)
