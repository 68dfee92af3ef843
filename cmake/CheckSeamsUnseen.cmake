cmake_minimum_required(VERSION 3.25)
# Run by the build (tests/fixtures/CMakeLists.txt): the objects OBJECTS,
# compiled once for a library and for the tests' copy of it with its seams,
# come from files that never read the seams: no file the compiler read for
# one (its dependency file, OBJECT.d, lists them) under the project's
# folder ROOT names the macro MACRO. A file that does belongs to the sources
# that the tests' copy compiles again. STAMP names the file written once
# that holds.
foreach(object IN LISTS OBJECTS)
  if(NOT EXISTS ${object}.d)
    message(FATAL_ERROR "no dependency file ${object}.d: the files compiled into ${object} are unknown")
  endif()
  file(READ ${object}.d listed)
  # "OBJECT: FILE FILE \" lines; a space within a name is escaped.
  string(REPLACE "\\\n" " " listed "${listed}")
  string(REPLACE "\\ " "<space>" listed "${listed}")
  string(REGEX REPLACE "^[^\n]*: " "" listed "${listed}")
  string(REGEX REPLACE "[ \t\n]+" ";" listed "${listed}")
  foreach(read IN LISTS listed)
    string(REPLACE "<space>" " " read "${read}")
    string(FIND "${read}" "${ROOT}/" at)
    if(NOT at EQUAL 0 OR NOT EXISTS ${read})
      continue()
    endif()
    file(STRINGS ${read} naming REGEX "${MACRO}" LIMIT_COUNT 1)
    if(naming)
      message(FATAL_ERROR "${read} reads the tests' seams (${MACRO}) but is compiled once into ${object}, which the "
                          "library and its tests' copy share: build it with the sources that read them")
    endif()
  endforeach()
endforeach()
file(TOUCH ${STAMP})
