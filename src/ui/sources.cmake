target_sources(lf_game PRIVATE
  ui/UIManager.cpp
  ui/UIScreen.cpp
)
