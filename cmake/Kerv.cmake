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

# kerv_library(<name> <STATIC|SHARED> LIBS <libs...>): a library of every
# source below the current folder; include paths are relative to the top.
function(kerv_library name type)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  kerv_sources(srcs)
  add_library(${name} ${type} ${srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/generated)
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
endfunction()

# kerv_test_suite(<label> LIBS <libs...>): one GoogleTest program of every
# test source in tests/<label>, its cases registered with ctest under <label>.
function(kerv_test_suite label)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  kerv_sources(srcs ${CMAKE_CURRENT_SOURCE_DIR}/${label})
  if(NOT srcs)
    return()
  endif()
  set(target kerv_${label}_tests)
  add_executable(${target} ${srcs})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${target} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${target} PRIVATE
    KERV_SOURCE_DIR="${PROJECT_SOURCE_DIR}" KERV_BINARY_DIR="${PROJECT_BINARY_DIR}")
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
