# The side-by-side benchmark's own programs (bench/run.sh builds and runs them).
pkg_check_modules(XDAMAGE IMPORTED_TARGET xdamage)
if(NOT XDAMAGE_FOUND)
  message(STATUS "libxdamage-dev is missing: the benchmark's tools are not built")
  return()
endif()

set(FW_BENCH_DIR ${CMAKE_BINARY_DIR}/bench)

add_executable(fw_watch bench/Watch.cpp bench/Child.cpp bench/ScreenWatch.cpp)
target_link_libraries(fw_watch PRIVATE PkgConfig::X11 PkgConfig::XDAMAGE)

add_executable(fw_floor bench/Floor.cpp)
target_link_libraries(fw_floor PRIVATE PkgConfig::X11)

add_executable(fw_sdl_floor bench/SdlFloor.cpp)
target_link_libraries(fw_sdl_floor PRIVATE PkgConfig::SDL2)

add_executable(fw_tick_floor bench/TickFloor.cpp)

set_target_properties(fw_watch fw_floor fw_sdl_floor fw_tick_floor PROPERTIES
  RUNTIME_OUTPUT_DIRECTORY ${FW_BENCH_DIR})

# The program with a log of its countdown. It finds its sounds from its own place, as fakewipe
# does, so it lives beside it in bin/ (it is not installed).
add_executable(fw_tick_log bench/TickLog.cpp)
target_link_libraries(fw_tick_log PRIVATE fw_windows fw_desktop)
add_dependencies(fw_tick_log fw_sounds)
