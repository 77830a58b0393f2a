lf_test(test_content
  content/ConfigurationTest.cpp
  content/ContentLoaderTest.cpp
  content/ContentPlayabilityTest.cpp
  content/GoogleSheetsTest.cpp
  content/CsvRowSourceTest.cpp
  content/GeneratorTest.cpp
  content/ImportToolTest.cpp
  content/LevelImportTest.cpp
  content/SolverTest.cpp
  content/TemplateLoaderTest.cpp
  content/ToolTest.cpp
)
# The tool tests run the real lightfoot-tool binary.
add_dependencies(test_content lightfoot-tool)
target_compile_definitions(test_content PRIVATE LF_TOOL_PATH="$<TARGET_FILE:lightfoot-tool>")

# The installed content: the game's own checks of its levels, skins and templates.
lf_test(test_installed_content
  content/InstalledContentTest.cpp
)
target_link_libraries(test_installed_content PRIVATE lf_solver)
# Every installed level played by the bot through the real game scene.
lf_test(test_installed_levels
  content/InstalledLevelsTest.cpp
)
target_link_libraries(test_installed_levels PRIVATE lf_app)
# The levels are authored as tables: config.json must be what they give.
add_test(NAME InstalledContent.ConfigMatchesTheLevelTables
         COMMAND ${PROJECT_SOURCE_DIR}/scripts/import-levels --check
                 --tool $<TARGET_FILE:lightfoot-tool>)
set_tests_properties(InstalledContent.ConfigMatchesTheLevelTables PROPERTIES TIMEOUT 120)

find_package(OpenSSL REQUIRED)
target_link_libraries(test_content PRIVATE lf_sheets lf_solver OpenSSL::Crypto)

# The solver proves the installed content and the fixture content passable.
# Left out of sanitizer builds, where a whole solve takes minutes; scripts/test runs both builds.
if(NOT CMAKE_CXX_FLAGS MATCHES "sanitize")
  add_test(NAME solve_installed_content COMMAND lightfoot-tool --content ${LF_DATA_DIR} solve)
  add_test(NAME solve_fixture_content
           COMMAND lightfoot-tool --content ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/content solve)
  # The installed campaign's solve is minutes of processor time (150 levels, every move over its
  # whole window): the limit only catches a hang, on two loaded cores too.
  set_tests_properties(solve_installed_content PROPERTIES TIMEOUT 900)
  # Generated runs: stretches of endless runs from the start of the curve to past its top (where
  # pairs of obstacles are most frequent and closest), and daily challenges.
  add_test(NAME solve_installed_endless
           COMMAND lightfoot-tool --content ${LF_DATA_DIR} solve --endless 1:0:20
                   --endless 2:200:20 --endless 3:400:30 --endless 4:700:30 --daily 2027-01-15
                   --daily 2027-06-30)
  set_tests_properties(solve_fixture_content solve_installed_endless PROPERTIES TIMEOUT 300)
elseif(CMAKE_CXX_FLAGS MATCHES "sanitize=thread")
  # Under the thread sanitizer one short level: the solver's forked copies of a process whose
  # service workers have run (a fork under the sanitizer costs tens of milliseconds).
  add_test(NAME solve_fixture_tutorial
           COMMAND lightfoot-tool --content ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/content solve
                   --location tutorial --jobs 1)
  set_tests_properties(solve_fixture_tutorial PROPERTIES TIMEOUT 300 LABELS threads)
endif()
