# lf_embed_text(<var> <file> <function>) writes a C++ source that defines
# `std::string_view lightfoot::<function>()`, the whole text of <file>, and sets <var> to that
# source's path. CMake configures again when the file changes, so the text is always the file's;
# the source is rewritten only when the text changed.
function(lf_embed_text out file function)
  file(READ ${file} text)
  set(delimiter "lf_text")
  string(FIND "${text}" ")${delimiter}\"" clash)
  if(NOT clash EQUAL -1)
    message(FATAL_ERROR "${file} holds \")${delimiter}\"\", which would end the embedded text")
  endif()
  set(source ${CMAKE_CURRENT_BINARY_DIR}/${function}.cpp)
  file(WRITE ${source}.new
       "// Made by cmake/EmbedText.cmake from ${file}; not to be edited.\n"
       "#include <string_view>\n\n"
       "namespace lightfoot {\n\n"
       "// One text, however many lines it spans.\n"
       "std::string_view ${function}() {  // NOLINT(readability-function-size)\n"
       "  return R\"${delimiter}(${text})${delimiter}\";\n"
       "}\n\n"
       "}  // namespace lightfoot\n")
  configure_file(${source}.new ${source} COPYONLY)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${file})
  set(${out} ${source} PARENT_SCOPE)
endfunction()
