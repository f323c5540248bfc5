# Warnings and sanitizers shared by every target of the project.

add_library(orvane_compile_options INTERFACE)
target_compile_options(orvane_compile_options INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast -Wcast-align
  -Wunused -Woverloaded-virtual -Wimplicit-fallthrough -Wformat=2
  # Records are aggregates whose members have defaults; leaving some out is the point.
  -Wno-missing-field-initializers)
target_compile_definitions(orvane_compile_options INTERFACE
  QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
  QT_USE_QSTRINGBUILDER)
if(ORVANE_WERROR)
  target_compile_options(orvane_compile_options INTERFACE -Werror)
endif()

if(ORVANE_SANITIZE)
  # vptr checks give false reports across Qt's shared libraries, which are built without them.
  set(_orvane_sanitize -fsanitize=address,undefined -fno-sanitize=vptr -fno-omit-frame-pointer
                       -fno-sanitize-recover=undefined)
  if(ORVANE_UBSAN_TRAP)
    # Undefined behaviour stops at a trap instruction instead of calling the runtime: about a sixth
    # less compile time over the whole tree. ASan (handle_sigill=1) still prints where it stopped.
    list(APPEND _orvane_sanitize -fsanitize-undefined-trap-on-error)
  endif()
  # Clang's check of calls through function pointers compares the types' RTTI objects by address when it
  # traps, and each shared object has its own: every call of a function looked up in a module loaded
  # when first needed (the PDF reader, the media player) stopped there.
  list(APPEND _orvane_sanitize -fno-sanitize=function)
  add_compile_options(${_orvane_sanitize})
  add_link_options(${_orvane_sanitize})
endif()

# Every optimised build (Release is the one the package, the run command and the test command's second
# build make) carries the hardening Debian builds its packages with: dpkg-buildflags' defaults
# (fortified C library calls, the stronger stack protector, read-only relocations) and its bindnow
# feature, so that every symbol is bound at start and the relocations can be made read-only whole.
# The calls are fortified at level 3, the level newer dpkg-buildflags give: at level 2 clang proved
# every call of the program whose buffer size it knew safe at compile time, so none was left checked
# (lintian's hardening-no-fortify-functions), while level 3 also checks the sizes known only as the
# program runs (glibc 2.36 and clang 16 both have it). Position-independent programs are clang's
# default. The sanitizer build leaves them out: fortified calls need optimisation and AddressSanitizer
# already checks what they check.
add_compile_options("$<$<NOT:$<CONFIG:Debug>>:-D_FORTIFY_SOURCE=3;-fstack-protector-strong>")
add_link_options("$<$<NOT:$<CONFIG:Debug>>:LINKER:-z,relro,-z,now>")

if(ORVANE_FUZZ)
  # Every library the harnesses link is instrumented for libFuzzer's coverage, and checked by the
  # sanitizers as the ordinary sanitizer build is; the harnesses alone take libFuzzer's main. Clang's
  # check of calls through mistyped function pointers is left out, as in the sanitizer build.
  set(_orvane_sanitize -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize=vptr,function
                       -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_compile_options(${_orvane_sanitize})
  add_link_options(-fsanitize=address,undefined)
endif()

# orvane_without_sanitizers(TARGET): the target is compiled and linked without the sanitizers whatever the
# build's options, for what only glibc's own allocator shows (AddressSanitizer replaces it). Every file it
# builds must be its own: a library built with them cannot be linked in.
function(orvane_without_sanitizers target)
  foreach(_property COMPILE_OPTIONS LINK_OPTIONS)
    get_target_property(_options ${target} ${_property})
    if(_options AND _orvane_sanitize)
      list(REMOVE_ITEM _options ${_orvane_sanitize})
      set_property(TARGET ${target} PROPERTY ${_property} ${_options})
    endif()
  endforeach()
endfunction()

# LLVM's linker links the project's programs in about a quarter of the processor time the GNU linker
# takes (a test program with the sanitizers: 0.8 s against 3.2 s), and a build links about a hundred of
# them. The GNU linker stays where lld is not installed.
option(ORVANE_LLD "Link with LLVM's linker (lld) where the compiler can use it" ON)
if(ORVANE_LLD)
  include(CheckLinkerFlag)
  check_linker_flag(CXX -fuse-ld=lld ORVANE_HAVE_LLD)
  if(ORVANE_HAVE_LLD)
    add_link_options(-fuse-ld=lld)
  endif()
endif()

# orvane_unity_build(TARGET BATCH): compile a target's files in groups of BATCH, so the Qt, QCoro and
# GoogleTest headers are read once per group rather than once per file, and the inline functions and
# templates the files share are compiled once per group: most of a file's compile time goes to them.
# The project's targets take groups of 32: two groups of 16 of the tools' module compiled as one took
# 76 s of processor time against 118 s apart (sanitizer build), and the memory of one compiler grew from
# 1.7 to 1.8 GB. Files of one target must therefore not share file-local names, nor hide one another's
# (-Wshadow): a file's names in its anonymous namespace meet every file grouped before it.
function(orvane_unity_build target batch)
  if(ORVANE_UNITY_BUILD)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${batch})
  endif()
endfunction()

# orvane_add_module(NAME [LINKS ...]): one static library per module folder.
function(orvane_add_module name)
  cmake_parse_arguments(ARG "" "" "LINKS" ${ARGN})
  add_library(${name} STATIC)
  orvane_unity_build(${name} 32)
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_LINKS} PRIVATE orvane_compile_options)
endfunction()

# orvane_module_sources(MODULE SOURCES...): a sub-folder adds its files to its module's library.
function(orvane_module_sources module)
  target_sources(${module} PRIVATE ${ARGN})
endfunction()

# orvane_quiet_generated_sources(TARGET): the C++ that Qt's QML tools generate into the build
# folder does not pass our warnings (-Wshadow); build those files without them. Call it after
# qt_add_qml_module. The QML compiled ahead of time (one file for each QML file) is built apart, in
# groups like the modules' own files: a file of its own options is never grouped, and read one by one
# the Qt headers cost most of its time.
function(orvane_quiet_generated_sources target)
  get_target_property(_sources ${target} SOURCES)
  list(FILTER _sources INCLUDE REGEX "^${CMAKE_CURRENT_BINARY_DIR}/.*\\.cpp$")
  set(_compiled_qml ${_sources})
  list(FILTER _compiled_qml INCLUDE REGEX "/\\.rcc/qmlcache/${target}_.*_(qml|js|mjs)\\.cpp$")
  if(_compiled_qml)
    list(REMOVE_ITEM _sources ${_compiled_qml})
  endif()
  if(_sources)
    set_source_files_properties(${_sources} PROPERTIES COMPILE_OPTIONS "-w")
  endif()
  if(_compiled_qml)
    get_target_property(_own ${target} SOURCES)
    list(REMOVE_ITEM _own ${_compiled_qml})
    set_property(TARGET ${target} PROPERTY SOURCES ${_own})
    add_library(${target}_compiled_qml OBJECT ${_compiled_qml})
    target_link_libraries(${target}_compiled_qml PRIVATE Qt6::Qml)
    target_compile_options(${target}_compiled_qml PRIVATE -w)
    orvane_unity_build(${target}_compiled_qml 32)
    target_sources(${target} PRIVATE $<TARGET_OBJECTS:${target}_compiled_qml>)
    orvane_compiled_qml_follows_declarations(${target} ${_compiled_qml})
  endif()
endfunction()

# Qt's rules compile a QML file again only when the file itself or its module's list of C++ types
# changes, while the code compiled for it also follows the declarations of the QML files it uses (a
# property typed in one file changes the code of every file that reads it): an incremental build kept
# code compiled for the old types, which failed at run time ("TypeError: Type error"). So each compiled
# file also depends on the declarations of its module's QML files and those of the QML modules made
# before it (the ones it can import), gathered into one file per module that changes only when they do,
# and on those modules' lists of C++ types.
function(orvane_compiled_qml_follows_declarations target)
  file(GLOB_RECURSE _qml_files "${CMAKE_CURRENT_SOURCE_DIR}/*.qml"
       "${CMAKE_CURRENT_SOURCE_DIR}/*.js" "${CMAKE_CURRENT_SOURCE_DIR}/*.mjs")
  list(SORT _qml_files)
  string(REPLACE ";" "\n" _listed "${_qml_files}")
  set(_list "${CMAKE_CURRENT_BINARY_DIR}/${target}_qml_files.txt")
  file(CONFIGURE OUTPUT "${_list}" CONTENT "${_listed}\n" @ONLY)
  set(_declarations "${CMAKE_CURRENT_BINARY_DIR}/${target}_qml_declarations.txt")
  add_custom_command(
    OUTPUT "${_declarations}"
    COMMAND ${CMAKE_COMMAND} -DFILES=${_list} -DOUT=${_declarations} -P
            ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/QmlDeclarations.cmake
    DEPENDS ${_qml_files} "${_list}" ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/QmlDeclarations.cmake
    COMMENT "Reading the declarations of ${target}'s QML files"
    VERBATIM)
  # The C++ types of the modules before it too (Qt's rule follows only the module's own).
  get_target_property(_types_folder ${target} QT_QML_MODULE_OUTPUT_DIRECTORY)
  get_target_property(_types_file ${target} QT_QML_MODULE_TYPEINFO)
  set_property(GLOBAL APPEND PROPERTY ORVANE_QML_DECLARATIONS "${_declarations}"
                                                              "${_types_folder}/${_types_file}")
  get_property(_all GLOBAL PROPERTY ORVANE_QML_DECLARATIONS)
  foreach(_file IN LISTS ARGN)
    add_custom_command(OUTPUT "${_file}" APPEND DEPENDS ${_all})
  endforeach()
endfunction()
