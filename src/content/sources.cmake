target_sources(lf_content PRIVATE
  content/Configuration.cpp
  content/ContentLoader.cpp
  content/GameComponents.cpp
  content/import/CellRange.cpp
  content/import/ConfigurationImport.cpp
  content/import/CsvRowSource.cpp
  content/import/ObstacleId.cpp
)
target_compile_definitions(lf_content PRIVATE LF_DEFAULT_CONTENT_DIR="${LF_DATA_DIR}")
# The content draws its random obstacle distances from the game's one generator (util/Extensions,
# built into lf_game), and the component list names the game's components; CMake repeats the two
# static libraries on the link line for this cycle.
target_link_libraries(lf_content PRIVATE lf_game)
