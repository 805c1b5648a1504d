add_library(fw_text STATIC
  src/platform/text/FontEngine.cpp
  src/platform/text/FontResolver.cpp
  src/platform/text/SizedFace.cpp
  src/platform/text/Utf8.cpp)
target_link_libraries(fw_text PUBLIC fw_paint PkgConfig::FREETYPE PkgConfig::FONTCONFIG)

add_executable(fw_text_tests
  tests/text/FontEngineTest.cpp
  tests/text/Utf8Test.cpp)
target_link_libraries(fw_text_tests PRIVATE fw_text fw_test_files GTest::gtest_main)
gtest_discover_tests(fw_text_tests)

# Not a test: run by hand to see the first-use cost (see the file's comment).
add_executable(fw_text_bench tests/text/FirstUseBench.cpp)
target_link_libraries(fw_text_bench PRIVATE fw_text)
