# The verification ledger (docs/verification.md) names the tests that check
# Kerv against published values and closed forms, each as `Suite.Test`.
#
# LEDGER is the ledger, TESTS_DIR the folder of the test programs' generated
# test lists. Included by ctest: gives every test the ledger names the label
# "verification" beside its own. Run with -DMODE=check -P: fails when the
# ledger names a test that no test program holds.

# The ctest names in backticks in the ledger, each once.
function(kerv_ledger_tests var ledger)
  file(STRINGS "${ledger}" lines REGEX "`[A-Z][A-Za-z0-9_]*\\.[A-Z][A-Za-z0-9_]*`")
  set(names)
  foreach(line IN LISTS lines)
    string(REGEX MATCHALL "`[A-Z][A-Za-z0-9_]*\\.[A-Z][A-Za-z0-9_]*`" found "${line}")
    foreach(name IN LISTS found)
      string(REPLACE "`" "" name "${name}")
      list(APPEND names ${name})
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES names)
  set(${var} ${names} PARENT_SCOPE)
endfunction()

# The labels gtest discovery gave each test, read from its generated files in
# dir: sets <prefix><test name> to the test's labels.
function(kerv_discovered_labels dir prefix)
  file(GLOB files "${dir}/*_tests.cmake")
  foreach(file IN LISTS files)
    file(STRINGS "${file}" lines REGEX "^set_tests_properties\\(")
    foreach(line IN LISTS lines)
      if(line MATCHES "^set_tests_properties\\(\\[=\\[([^]]+)\\]=\\].* LABELS ([^ ]+) ")
        set(${prefix}${CMAKE_MATCH_1} "${CMAKE_MATCH_2}" PARENT_SCOPE)
      endif()
    endforeach()
  endforeach()
endfunction()

kerv_ledger_tests(named "${LEDGER}")
kerv_discovered_labels("${TESTS_DIR}" label_)
if(MODE STREQUAL "check")
  list(LENGTH named count)
  if(count EQUAL 0)
    message(FATAL_ERROR "${LEDGER} names no tests")
  endif()
  set(missing)
  foreach(name IN LISTS named)
    if(NOT DEFINED label_${name})
      list(APPEND missing ${name})
    endif()
  endforeach()
  if(missing)
    string(REPLACE ";" "\n  " missing "${missing}")
    message(FATAL_ERROR "${LEDGER} names tests that do not exist:\n  ${missing}")
  endif()
  message(STATUS "${count} tests named, all present")
else()
  foreach(name IN LISTS named)
    if(DEFINED label_${name})
      set_tests_properties(${name} PROPERTIES LABELS "${label_${name}};verification")
    endif()
  endforeach()
endif()
