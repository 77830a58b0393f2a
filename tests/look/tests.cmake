# The look: the agent figure and its moves, skins' looks, the timing marker, flash and shake.
lf_test(test_look
  look/AgentFigureTest.cpp
  look/PickupLookTest.cpp
  look/ShatterTest.cpp
)

# The look as drawn: corridors per location, the agent's suit, a skin change, lasers, camera
# cones, the marker's palettes and the render scale, checked at known pixels under Xvfb.
if(TARGET lf_engine_sdl AND SDL2_FOUND)
  lf_display_test(test_look_display LIBS lf_game lf_engine_sdl PkgConfig::SDL2 FILES
    look/LookScreenshotTest.cpp
  )
endif()
