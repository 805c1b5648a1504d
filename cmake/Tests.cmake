# fw_gtest(TARGET LABELS label... [WHOLE] [DISCOVERY_TIMEOUT seconds] [PROPERTIES prop value...]
#          [NO_PRETTY_VALUES])
#
# Registers a GoogleTest executable with CTest. Each test is named for its binary
# (fw_unit_tests.Suite.Test), so that a name in a report says what to run, and carries the labels
# of its kind (unit, show, text, sound, x11, tools, fault; the Windows build adds wine), so that
# `ctest -L KIND` runs one part alone. WHOLE runs the executable as one test of that name instead
# of one per GoogleTest test (where listing the tests costs a Wine start). PROPERTIES go to every
# test; a skipped GoogleTest test is reported skipped, and its reason is in its output.
function(fw_gtest target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "WHOLE;NO_PRETTY_VALUES" "DISCOVERY_TIMEOUT"
                        "LABELS;PROPERTIES")
  if(arg_UNPARSED_ARGUMENTS OR NOT arg_LABELS)
    message(FATAL_ERROR "fw_gtest(${target}): LABELS and known options only "
                        "(unexpected: ${arg_UNPARSED_ARGUMENTS})")
  endif()
  set(labels ${arg_LABELS})
  if(WIN32)
    list(APPEND labels wine)
  endif()
  if(arg_WHOLE)
    add_test(NAME ${target} COMMAND ${target})
    set_tests_properties(${target} PROPERTIES LABELS "${labels}"
                         SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]" ${arg_PROPERTIES})
    return()
  endif()
  if(NOT arg_DISCOVERY_TIMEOUT)
    set(arg_DISCOVERY_TIMEOUT 30)
  endif()
  set(pretty)
  if(arg_NO_PRETTY_VALUES)
    set(pretty NO_PRETTY_VALUES)
  endif()
  gtest_discover_tests(${target} TEST_PREFIX "${target}." TEST_LIST ${target}_TESTS
                       DISCOVERY_TIMEOUT ${arg_DISCOVERY_TIMEOUT} ${pretty}
                       PROPERTIES ${arg_PROPERTIES})
  # The discovered tests' properties cannot carry a list: the labels are set by a file CTest reads
  # after the discovered tests.
  set(file ${CMAKE_CURRENT_BINARY_DIR}/${target}_labels.cmake)
  file(GENERATE OUTPUT ${file}
       CONTENT "if(${target}_TESTS)\n  set_tests_properties(\${${target}_TESTS} PROPERTIES LABELS \"${labels}\")\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${file})
endfunction()
