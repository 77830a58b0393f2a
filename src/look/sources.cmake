target_sources(lf_game PRIVATE
  look/AgentClips.cpp
  look/AgentFigure.cpp
  look/AgentLook.cpp
  look/CapeMesh.cpp
  look/FloorShadows.cpp
  look/LocationLook.cpp
  look/LookEffects.cpp
  look/MaterialLibrary.cpp
  look/PickupLook.cpp
  look/Shatter.cpp
  look/SwipeSpark.cpp
  look/TimingMarker.cpp
)
