target_sources(lf_game PRIVATE
  ui/layouts/EconomyLayouts.cpp
  ui/layouts/LevelEndLayouts.cpp
  ui/layouts/MenuLayouts.cpp
  ui/layouts/MessageLayouts.cpp
  ui/layouts/ModeLayouts.cpp
  ui/layouts/PlayLayouts.cpp
  ui/layouts/ScreenLayout.cpp
)
