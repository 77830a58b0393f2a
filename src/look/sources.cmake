target_sources(lf_game PRIVATE
  look/AgentClips.cpp
  look/AgentFigure.cpp
  look/AgentLook.cpp
  look/CapeMesh.cpp
  look/LocationLook.cpp
  look/LookEffects.cpp
  look/MaterialLibrary.cpp
  look/Shatter.cpp
  look/TimingMarker.cpp
)
