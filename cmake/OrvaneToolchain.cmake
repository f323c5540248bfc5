# The one compiler that builds what ships and what is tested: Debian 12's clang 16. Every build the
# scripts make (the application, its package, the test command's two builds, the fuzz harnesses) takes it
# from here, so this file is the only place that names it.
#
# g++ 12, Debian 12's default compiler, miscompiles some of this code's coroutines: a co_await inside a
# conditional expression, or in one full-expression with a capturing lambda, corrupted the heap in its
# Release build while the same code ran clean with clang. A build with a compiler the suite has not run
# under is therefore refused rather than made.
set(ORVANE_COMPILER_NAME "clang 16")
set(ORVANE_COMPILER_PROGRAM clang++-16)
set(ORVANE_COMPILER_ID Clang)
set(ORVANE_COMPILER_MAJOR 16)

# orvane_choose_compiler(): before project(), takes clang++-16 when neither the command line nor CXX names
# a compiler.
macro(orvane_choose_compiler)
  if(NOT DEFINED CMAKE_CXX_COMPILER AND NOT DEFINED ENV{CXX})
    find_program(ORVANE_COMPILER_PATH NAMES ${ORVANE_COMPILER_PROGRAM})
    if(ORVANE_COMPILER_PATH)
      set(CMAKE_CXX_COMPILER "${ORVANE_COMPILER_PATH}")
    endif()
  endif()
endmacro()

# orvane_require_compiler(): after project(), stops with a sentence when the compiler is another one.
function(orvane_require_compiler)
  string(REGEX MATCH "^[0-9]+" _major "${CMAKE_CXX_COMPILER_VERSION}")
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL ORVANE_COMPILER_ID OR NOT _major STREQUAL ORVANE_COMPILER_MAJOR)
    message(FATAL_ERROR
      "Orvane Quon is built and tested with ${ORVANE_COMPILER_NAME} (${ORVANE_COMPILER_PROGRAM}, Debian 12's "
      "clang-16 package) only, and this build folder was configured with ${CMAKE_CXX_COMPILER_ID} "
      "${CMAKE_CXX_COMPILER_VERSION} (${CMAKE_CXX_COMPILER}), which its tests have not run under. "
      "Install clang-16 (scripts/install-deps.sh does) and configure a new build folder with no CXX set, or "
      "with -DCMAKE_CXX_COMPILER=${ORVANE_COMPILER_PROGRAM}.")
  endif()
endfunction()
