# Writes one program's man page from its --help with Debian's help2man, gzip-compressed:
#   cmake -DHELP2MAN=... -DPROGRAM=... -DSECTION=6 -DNAME="..." -DVERSION=... -DSOURCE_DATA=...
#         -DOUTPUT=lightfoot.6.gz -P MakeManPage.cmake
# The program's defaults name the folders of the machine that builds it (the builder's data
# folder, the source tree's content); the page names them as every player's system has them.
set(ENV{XDG_DATA_HOME} "/XDG_DATA_HOME")
# Sanitizer builds: what the system libraries keep to the end is no failure of this step.
set(ENV{ASAN_OPTIONS} "detect_leaks=0")
execute_process(
  COMMAND ${HELP2MAN} --no-info --no-discard-stderr --section=${SECTION} --name=${NAME}
          --version-string=${VERSION} ${PROGRAM}
  OUTPUT_VARIABLE page
  RESULT_VARIABLE result
  ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "help2man ${PROGRAM}: ${errors}")
endif()
string(REPLACE "/XDG_DATA_HOME/" "$XDG_DATA_HOME/" page "${page}")
string(REPLACE "${SOURCE_DATA}" "PREFIX/share/lightfoot/data" page "${page}")
get_filename_component(plain ${OUTPUT} NAME_WLE)
get_filename_component(folder ${OUTPUT} DIRECTORY)
file(WRITE ${folder}/${plain} "${page}")
# -n: no name or time stamp inside, so the same page gives the same bytes.
execute_process(COMMAND gzip -9nf ${folder}/${plain} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "gzip ${folder}/${plain} failed")
endif()
