target_sources(lf_util PRIVATE
  util/Extensions.cpp
  util/StringTable.cpp
  util/Strings.cpp
  util/WebRequestAwaiter.cpp
)
# English is built in (util/Strings.h), so a caption is never missing.
include(${PROJECT_SOURCE_DIR}/cmake/EmbedText.cmake)
lf_embed_text(lf_english_strings ${LF_DATA_DIR}/strings/en.json EnglishStringsText)
target_sources(lf_util PRIVATE ${lf_english_strings})
