lf_display_test(test_sdl LIBS lf_engine_sdl PkgConfig::SDL2 FILES
  sdl/DesktopTest.cpp
)
