lf_test(test_content
  content/ConfigurationTest.cpp
  content/ContentLoaderTest.cpp
  content/ContentPlayabilityTest.cpp
  content/CsvRowSourceTest.cpp
  content/ImportToolTest.cpp
  content/LevelImportTest.cpp
  content/TemplateLoaderTest.cpp
  content/ToolTest.cpp
)
# The tool tests run the real lightfoot-tool binary.
add_dependencies(test_content lightfoot-tool)
target_compile_definitions(test_content PRIVATE LF_TOOL_PATH="$<TARGET_FILE:lightfoot-tool>")
