# Takes the help's pictures of the real windows at build time:
#   cmake -DPROGRAM=<vellmark> -DDIR=<help>/pictures -DPAGES=<data/help> -DSTAMP=<file> -P help_pictures.cmake
# The program's own screenshot run writes every picture it takes into a
# scratch folder, offscreen; the pictures the pages show are then put into
# DIR (and nothing else, so the install carries only what the help uses).
# A run that fails, or takes longer than five minutes, is reported as a
# warning and the build goes on: the help shows a note in place of a missing
# picture, and the help test names every picture that is missing.
foreach(var PROGRAM DIR PAGES STAMP)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "help_pictures.cmake: ${var} is not set")
  endif()
endforeach()

set(scratch "${DIR}.taking")
file(REMOVE_RECURSE "${scratch}")
file(MAKE_DIRECTORY "${scratch}")
# A screen of 1024 x 768 at twice the pixels: the pictures are taken at 2x,
# so the help shows them sharp on a large or 200 % screen (and smoothly
# reduced on a small one).
set(screen "${scratch}.screen.json")
file(WRITE "${screen}" "{\"screens\": [{\"name\": \"help\", \"x\": 0, \"y\": 0, \"width\": 1024, \"height\": 768, \"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 2}]}\n")
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env "QT_QPA_PLATFORM=offscreen:configfile=${screen}" QT_LOGGING_RULES=*=false
          "${PROGRAM}" --screenshot "${scratch}"
  RESULT_VARIABLE result
  OUTPUT_VARIABLE output
  ERROR_VARIABLE errors
  TIMEOUT 300)
if(NOT result EQUAL 0)
  message(WARNING "The help's pictures could not all be taken (vellmark --screenshot: ${result}).\n${output}${errors}")
endif()

# The pictures the pages name.
file(GLOB pages "${PAGES}/*.html")
set(wanted "")
foreach(page ${pages})
  file(READ "${page}" html)
  string(REGEX MATCHALL "pictures/[A-Za-z0-9_.-]+\\.png" names "${html}")
  list(APPEND wanted ${names})
endforeach()
list(REMOVE_DUPLICATES wanted)

file(REMOVE_RECURSE "${DIR}")
file(MAKE_DIRECTORY "${DIR}")
set(missing "")
foreach(name ${wanted})
  string(REPLACE "pictures/" "" file "${name}")
  if(EXISTS "${scratch}/${file}")
    file(COPY "${scratch}/${file}" DESTINATION "${DIR}")
  else()
    list(APPEND missing "${file}")
  endif()
endforeach()
file(REMOVE_RECURSE "${scratch}")
file(REMOVE "${screen}")
if(missing)
  message(WARNING "The help names pictures the screenshot run did not take: ${missing}")
endif()
file(TOUCH "${STAMP}")
