# The engine's display, audio and desktop tests link only the engine layers they check (not the
# game), so they build while the game is half-way through a change. lf_display_test is used by
# tests/render, tests/audio and tests/sdl too.
function(lf_display_test name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "LIBS;FILES")
  add_executable(${name} ${arg_FILES})
  target_link_libraries(${name} PRIVATE ${arg_LIBS} GTest::gtest GTest::gtest_main lf_warnings)
  target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  target_compile_definitions(${name} PRIVATE LF_TEST_FIXTURES="${CMAKE_CURRENT_SOURCE_DIR}/fixtures"
                                             LF_DATA_DIR="${LF_DATA_DIR}")
  lf_discover_tests(${name})
endfunction()

lf_display_test(test_ui LIBS lf_engine FILES
  ui/TextLayoutTest.cpp
  ui/UiTest.cpp
)

# The game's screen manager: registration, the show forms, the state table, the first-run chain
# and the death sequence.
lf_test(test_screens
  ui/HudTest.cpp
  ui/JuiceTest.cpp
  ui/KitTest.cpp
  ui/LocalizedTextTest.cpp
  ui/UIManagerTest.cpp
)

# The screens of the real game scene, clicked through the headless backend.
lf_test(test_screen_layouts
  ui/EconomyScreensTest.cpp
  ui/ScreensFlowTest.cpp
)
target_link_libraries(test_screen_layouts PRIVATE lf_app)

# Every screen over the installed content at four window shapes, with its texts measured: no
# overlap, no text outside its box, in every language and in the pseudo-language.
lf_test(test_screen_fit
  ui/ScreenLayoutCheckTest.cpp
)
target_link_libraries(test_screen_fit PRIVATE lf_app)

# Screenshots of the real game scene's screens in a window (skipped without a display; run
# under scripts/xvfb-run-tests). support/ScreenShotFixture.h is the helper other screens' shots
# reuse.
lf_test(test_screen_shots
  ui/ScreenShotTest.cpp
)
target_link_libraries(test_screen_shots PRIVATE lf_app lf_engine_sdl)

# Every screen and every location's corridor against the reference pictures in
# tests/references/ (scripts/update-screenshots takes them anew, with docs/screenshots' sheet).
lf_test(test_reference_shots
  ui/ReferenceShotTest.cpp
)
target_link_libraries(test_reference_shots PRIVATE lf_app lf_engine_sdl)

# Screenshots of the skins screen and the bonus case screen (same window and fixture).
lf_test(test_economy_shots
  ui/EconomyScreenShotTest.cpp
)
target_link_libraries(test_economy_shots PRIVATE lf_app lf_engine_sdl)
