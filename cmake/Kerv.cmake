# Helpers shared by the folders' build files.

# kerv_sources(<var> [dir...]): every .cpp and .h below the given folders
# (default: the current one), picked up again when files are added.
function(kerv_sources var)
  set(dirs ${ARGN})
  if(NOT dirs)
    set(dirs ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  set(globs)
  foreach(d ${dirs})
    list(APPEND globs ${d}/*.cpp ${d}/*.h)
  endforeach()
  file(GLOB_RECURSE found CONFIGURE_DEPENDS ${globs})
  set(${var} ${found} PARENT_SCOPE)
endfunction()

# kerv_library(<name> <STATIC|SHARED> [DIR <dir>] [EXCLUDE <regex>] LIBS <libs...>):
# a library of every source below the current folder (or DIR), less the paths
# matching EXCLUDE; include paths are relative to the top.
function(kerv_library name type)
  cmake_parse_arguments(ARG "" "DIR;EXCLUDE" "LIBS" ${ARGN})
  kerv_sources(srcs ${ARG_DIR})
  if(ARG_EXCLUDE)
    list(FILTER srcs EXCLUDE REGEX "${ARG_EXCLUDE}")
  endif()
  add_library(${name} ${type} ${srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/generated)
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
endfunction()

# kerv_gui_libraries(<prefix> CORE_LIBS <libs...> LIBS <libs...>): a window-side
# folder's two libraries: <prefix>Core of the sources under core/ (QtCore and
# QtGui at most, tested without a window) and <prefix> of the rest (widgets),
# which links the core. Either is skipped while it has no sources.
# Kerv's own libraries named there that do not exist yet (a folder still
# without sources) are left out.
function(kerv_existing_libs var)
  set(out)
  foreach(lib ${ARGN})
    if(TARGET ${lib} OR lib MATCHES "::")
      list(APPEND out ${lib})
    endif()
  endforeach()
  set(${var} ${out} PARENT_SCOPE)
endfunction()

function(kerv_gui_libraries prefix)
  cmake_parse_arguments(ARG "" "" "CORE_LIBS;LIBS" ${ARGN})
  kerv_existing_libs(ARG_CORE_LIBS ${ARG_CORE_LIBS})
  kerv_existing_libs(ARG_LIBS ${ARG_LIBS})
  set(dir ${CMAKE_CURRENT_SOURCE_DIR})
  kerv_sources(core_srcs ${dir}/core)
  if(core_srcs)
    kerv_library(${prefix}Core STATIC DIR ${dir}/core LIBS ${ARG_CORE_LIBS} Qt6::Core Qt6::Gui)
  endif()
  kerv_sources(widget_srcs ${dir})
  list(FILTER widget_srcs EXCLUDE REGEX "^${dir}/core/")
  if(widget_srcs)
    set(core)
    if(TARGET ${prefix}Core)
      set(core ${prefix}Core)
    endif()
    kerv_library(${prefix} STATIC EXCLUDE "^${dir}/core/" LIBS ${core} ${ARG_LIBS} Qt6::Widgets)
  endif()
endfunction()

# Where the tests find the source and build trees: a generated header that
# only the files using it include, so that the other test files compile the
# same in every clone and reuse the compiler cache.
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/generated/KervTestPaths.h CONTENT
  "#pragma once\n#define KERV_SOURCE_DIR \"${PROJECT_SOURCE_DIR}\"\n#define KERV_BINARY_DIR \"${PROJECT_BINARY_DIR}\"\n")

# kerv_test_suite(<label> [DIR <dir>] [EXCLUDE <regex>] [GUI] LIBS <libs...>):
# one GoogleTest program of every test source in tests/<label> (or DIR), its
# cases registered with ctest under <label>. GUI programs run their tests
# inside a QApplication (offscreen) and may save screenshots.
function(kerv_test_suite label)
  cmake_parse_arguments(ARG "GUI" "DIR;EXCLUDE" "LIBS" ${ARGN})
  set(dir ${label})
  if(ARG_DIR)
    set(dir ${ARG_DIR})
  endif()
  kerv_sources(srcs ${CMAKE_CURRENT_SOURCE_DIR}/${dir})
  if(ARG_EXCLUDE)
    list(FILTER srcs EXCLUDE REGEX "${ARG_EXCLUDE}")
  endif()
  if(NOT srcs)
    return()
  endif()
  string(REPLACE "-" "_" target_label ${label})
  set(target kerv_${target_label}_tests)
  add_executable(${target} ${srcs})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  if(ARG_GUI)
    set(main KervQtTestMain)
  else()
    set(main KervTestMain)
  endif()
  target_link_libraries(${target} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock ${main})
  target_include_directories(${target} PRIVATE ${PROJECT_BINARY_DIR}/generated)
  gtest_discover_tests(${target}
    PROPERTIES LABELS ${label} ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    DISCOVERY_TIMEOUT 120)
endfunction()

# kerv_fuzz_target(<name> <sources...> LIBS <libs...>): a libFuzzer program
# (clang builds with KERV_FUZZ on).
function(kerv_fuzz_target name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  add_executable(${name} ${ARG_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
endfunction()

# kerv_own_user_folders(<test>...): the programs these tests start keep their
# settings, data and temporary files in folders of this build tree, never in
# the user's own, which another run of the tests may be using at the time.
function(kerv_own_user_folders)
  set(home ${PROJECT_BINARY_DIR}/test-user-folders)
  file(MAKE_DIRECTORY ${home}/config ${home}/data ${home}/cache ${home}/tmp)
  set_property(TEST ${ARGN} APPEND PROPERTY ENVIRONMENT_MODIFICATION
    "XDG_CONFIG_HOME=set:${home}/config" "XDG_DATA_HOME=set:${home}/data"
    "XDG_CACHE_HOME=set:${home}/cache" "TMPDIR=set:${home}/tmp")
endfunction()
