# The platform layer, the program's windows, the program, and their tests.

set(FW_RESOURCES
  ${CMAKE_SOURCE_DIR}/resources/Unit1.layout
  ${CMAKE_SOURCE_DIR}/resources/Unit2.layout
  ${CMAKE_SOURCE_DIR}/resources/Unit3.layout
  ${CMAKE_SOURCE_DIR}/resources/fakewipe.xpm)
list(JOIN FW_RESOURCES "|" FW_RESOURCE_ARG)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/generated/Resources.cpp
  COMMAND ${CMAKE_COMMAND} -DOUTPUT=${CMAKE_BINARY_DIR}/generated/Resources.cpp
          "-DFILES=${FW_RESOURCE_ARG}" -P ${CMAKE_SOURCE_DIR}/cmake/embed.cmake
  DEPENDS ${FW_RESOURCES} ${CMAKE_SOURCE_DIR}/cmake/embed.cmake
  COMMENT "Embedding resources"
  VERBATIM)

add_library(fw_platform STATIC
  src/platform/Application.cpp
  src/platform/BitBtn.cpp
  src/platform/Colors.cpp
  src/platform/Component.cpp
  src/platform/Control.cpp
  src/platform/ErrorBox.cpp
  src/platform/Font.cpp
  src/platform/Form.cpp
  src/platform/GroupBox.cpp
  src/platform/Icon.cpp
  src/platform/Label.cpp
  src/platform/MediaPlayer.cpp
  src/platform/ProgressBar.cpp
  src/platform/SysUtils.cpp
  src/platform/Timer.cpp
  src/platform/TimerQueue.cpp
  src/platform/layout/LayoutBinder.cpp
  src/platform/layout/LayoutReader.cpp
  src/platform/paint/Frames.cpp
  ${CMAKE_BINARY_DIR}/generated/Resources.cpp)
target_include_directories(fw_platform PUBLIC src)
target_link_libraries(fw_platform PUBLIC fw_paint fw_text)

# In-memory windows and PNG snapshots, for tests and pictures.
add_library(fw_headless STATIC
  src/platform/headless/HeadlessWindowSystem.cpp
  src/platform/png/PngWriter.cpp)
target_link_libraries(fw_headless PUBLIC fw_platform PkgConfig::PNG)

add_subdirectory(src/platform/x11)

add_library(fw_windows STATIC
  src/windows/Unit1.cpp
  src/windows/Unit2.cpp
  src/windows/Unit3.cpp)
target_link_libraries(fw_windows PUBLIC fw_platform)

add_executable(fakewipe src/main.cpp)
target_link_libraries(fakewipe PRIVATE fw_windows fw_desktop)
add_dependencies(fakewipe fw_sounds)
install(TARGETS fakewipe RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

include(tests/tests.cmake OPTIONAL)
include(tests/e2e/e2e.cmake OPTIONAL)
include(tests/fault/fault.cmake OPTIONAL)
include(bench/bench.cmake OPTIONAL)
