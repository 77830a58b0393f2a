# Run by CPack on the staged files before it packs them: the game and its tool move from usr/bin
# to usr/games, where Debian keeps games. Their content lookup (../share/lightfoot/data from the
# program) finds the same folder from there.
set(root ${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX})
file(MAKE_DIRECTORY ${root}/games)
foreach(program lightfoot lightfoot-tool)
  if(NOT EXISTS ${root}/bin/${program})
    message(FATAL_ERROR "no staged program at ${root}/bin/${program}")
  endif()
  file(RENAME ${root}/bin/${program} ${root}/games/${program})
endforeach()
file(GLOB left ${root}/bin/*)
if(NOT left)
  file(REMOVE_RECURSE ${root}/bin)
endif()
