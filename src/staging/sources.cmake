target_sources(lf_game PRIVATE
  staging/LookDirector.cpp
  staging/LookDresser.cpp
  staging/LookDresserPickups.cpp
)
