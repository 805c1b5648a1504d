# Fault tests: the real program under Xvfb, traced, stopped, starved of sound, losing its sound
# server, without a window manager, many at once, with damaged sound files, and with its X server
# killed. Each runs in real time (about 35 s) in a process of its own, so they are meant for
# `ctest -j`.

add_library(fw_fault_support STATIC
  tests/fault/support/Audit.cpp
  tests/fault/support/Desktop.cpp
  tests/fault/support/Process.cpp
  tests/fault/support/Recording.cpp
  tests/fault/support/Show.cpp
  tests/fault/support/SoundServer.cpp
  tests/fault/support/XWindows.cpp)
target_include_directories(fw_fault_support PUBLIC tests/fault)
target_compile_definitions(fw_fault_support PUBLIC
  "FW_TREE=\"${CMAKE_BINARY_DIR}\""
  "FW_SOUNDS_DIR=\"${FW_SOUNDS_DIR}\"")
target_link_libraries(fw_fault_support PUBLIC fw_test_files PkgConfig::X11 GTest::gtest)

add_executable(fw_fault_tests
  tests/fault/BadSoundFileTest.cpp
  tests/fault/FocusTest.cpp
  tests/fault/ManyInstancesTest.cpp
  tests/fault/NoSoundDeviceTest.cpp
  tests/fault/NoWindowManagerTest.cpp
  tests/fault/ServerLossTest.cpp
  tests/fault/SoundServerLossTest.cpp
  tests/fault/StopContinueTest.cpp
  tests/fault/WritesNothingTest.cpp)
target_link_libraries(fw_fault_tests PRIVATE fw_fault_support GTest::gtest_main)
set_target_properties(fw_fault_tests PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/fault)
add_dependencies(fw_fault_tests fakewipe fw_sounds)
gtest_discover_tests(fw_fault_tests DISCOVERY_TIMEOUT 30 NO_PRETTY_VALUES
  PROPERTIES TIMEOUT 180 LABELS fault)
