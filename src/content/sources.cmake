target_sources(lf_content PRIVATE
  content/Configuration.cpp
  content/ContentLoader.cpp
  content/import/CellRange.cpp
  content/import/ConfigurationImport.cpp
  content/import/CsvRowSource.cpp
  content/import/ObstacleId.cpp
)
target_compile_definitions(lf_content PRIVATE LF_DEFAULT_CONTENT_DIR="${LF_DATA_DIR}"
                                              LF_INSTALLED_CONTENT_DIR="${LF_INSTALLED_CONTENT_FROM_BIN}")
