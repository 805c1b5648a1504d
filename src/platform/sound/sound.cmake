# Sound on the desktop's sound server (PulseAudio or PipeWire), else ALSA. Their libraries are
# loaded at run time, when the first cue plays: only their headers are needed here.
pkg_check_modules(PULSE REQUIRED libpulse)
pkg_check_modules(ALSA REQUIRED alsa)
find_package(Threads REQUIRED)
add_library(fw_sound STATIC
  src/platform/sound/AlsaApi.cpp
  src/platform/sound/AlsaOutput.cpp
  src/platform/sound/CueDevice.cpp
  src/platform/sound/DecodedWave.cpp
  src/platform/sound/DesktopMediaSystem.cpp
  src/platform/sound/DesktopOutputs.cpp
  src/platform/sound/Library.cpp
  src/platform/sound/Mixer.cpp
  src/platform/sound/Playback.cpp
  src/platform/sound/PulseApi.cpp
  src/platform/sound/PulseOutput.cpp
  src/platform/sound/PulseServer.cpp
  src/platform/sound/WaveFile.cpp)
target_include_directories(fw_sound PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_include_directories(fw_sound PUBLIC ${PULSE_INCLUDE_DIRS} ${ALSA_INCLUDE_DIRS})
target_link_libraries(fw_sound PUBLIC Threads::Threads ${CMAKE_DL_LIBS})
