target_sources(lf_game PRIVATE
  save/GameData.cpp
  save/GameDataRecord.cpp
)
