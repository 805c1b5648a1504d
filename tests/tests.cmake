# Unit and in-process tests. The end-to-end tests under a real X server are in tests/e2e.

# Files for tests: temporary directories, wave files read independently of the code under test.
add_library(fw_test_files STATIC tests/files/WavFile.cpp tests/files/WaveBuilder.cpp)
target_include_directories(fw_test_files PUBLIC tests)

add_library(fw_test_support STATIC
  tests/support/TestPlatform.cpp
  tests/support/Show.cpp)
target_include_directories(fw_test_support PUBLIC tests)
target_link_libraries(fw_test_support PUBLIC fw_windows fw_headless GTest::gtest)

add_executable(fw_unit_tests
  tests/unit/LayoutTest.cpp
  tests/unit/TimerQueueTest.cpp
  tests/unit/PathsAndTextTest.cpp)
target_link_libraries(fw_unit_tests PRIVATE fw_test_support GTest::gtest_main)
gtest_discover_tests(fw_unit_tests DISCOVERY_TIMEOUT 30)

add_executable(fw_show_tests
  tests/show/ShowTest.cpp
  tests/show/StallTest.cpp
  tests/show/WindowsTest.cpp)
target_link_libraries(fw_show_tests PRIVATE fw_test_support GTest::gtest_main)
gtest_discover_tests(fw_show_tests DISCOVERY_TIMEOUT 30)
