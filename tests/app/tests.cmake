# Whole levels of the fixture content through the real game scene and the autoplay bot.
lf_test(test_app
  app/EconomyPlayTest.cpp
  app/LevelPlayTest.cpp
  app/MenuKeysTest.cpp
  app/ModesPlayTest.cpp
  app/PauseTest.cpp
  app/PhoneTest.cpp
  app/ReactionPlayTest.cpp
  app/SettingsTest.cpp
  app/LoadingSceneTest.cpp
  app/ReplayFileTest.cpp
  app/NothingEarnedIsLostTest.cpp
)
target_link_libraries(test_app PRIVATE lf_app)
# The cases of hostile files run the game and the tool as players and designers do.
add_dependencies(test_app lightfoot lightfoot-tool)
target_compile_definitions(test_app PRIVATE LF_GAME_PATH="$<TARGET_FILE:lightfoot>"
                                            LF_TOOL_PATH="$<TARGET_FILE:lightfoot-tool>")

# The game program run as a separate process: command line, console output, data folder.
lf_test(test_game_program
  app/GameProgramTest.cpp
  app/InstallTest.cpp
  app/ReplayRunTest.cpp
)
add_dependencies(test_game_program lightfoot lf_icon)
target_compile_definitions(test_game_program PRIVATE LF_GAME_PATH="$<TARGET_FILE:lightfoot>"
                                                     LF_PROJECT_VERSION="${PROJECT_VERSION}"
                                                     LF_SOURCE_ROOT="${PROJECT_SOURCE_DIR}"
                                                     LF_CMAKE_COMMAND="${CMAKE_COMMAND}"
                                                     LF_BUILD_DIR="${PROJECT_BINARY_DIR}")
