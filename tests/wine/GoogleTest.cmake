# GoogleTest for the Windows build: built here by the cross compiler from the sources that Debian's
# googletest package ships, as GTest::gtest and GTest::gtest_main like the Linux build's.
set(FW_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH
  "GoogleTest's sources (Debian's googletest package)")
if(NOT TARGET GTest::gtest)
  set(BUILD_GMOCK OFF CACHE BOOL "GoogleTest's mocks: not used" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "GoogleTest is not installed with the program" FORCE)
  add_subdirectory(${FW_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
endif()
# GoogleTest 1.11 and later name them so themselves.
if(NOT TARGET GTest::gtest)
  add_library(GTest::gtest ALIAS gtest)
  add_library(GTest::gtest_main ALIAS gtest_main)
endif()
