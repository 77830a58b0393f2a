# Runs at every build (cmake -P): writes the game's version and the git commit it was built from
# into a source file, touching it only when either changed, so an unchanged tree rebuilds nothing.
#   -DSOURCE_DIR=... -DOUTPUT=... -DVERSION=... -DTEMPLATE=...
set(LF_BUILD_COMMIT "unknown")
find_package(Git QUIET)
if(GIT_FOUND)
  execute_process(COMMAND ${GIT_EXECUTABLE} -C ${SOURCE_DIR} rev-parse --short=12 HEAD
                  OUTPUT_VARIABLE commit OUTPUT_STRIP_TRAILING_WHITESPACE
                  RESULT_VARIABLE result ERROR_QUIET)
  if(result EQUAL 0 AND commit MATCHES "^[0-9a-f]+$")
    set(LF_BUILD_COMMIT ${commit})
  endif()
endif()
set(LF_BUILD_VERSION ${VERSION})
configure_file(${TEMPLATE} ${OUTPUT} @ONLY)
