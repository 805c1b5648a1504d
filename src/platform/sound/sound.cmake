# Sound output over SDL_mixer.
add_library(fw_sound STATIC
  src/platform/sound/SdlMediaSystem.cpp
  src/platform/sound/ChunkDevice.cpp
  src/platform/sound/DecodedWave.cpp
  src/platform/sound/WaveFile.cpp
  src/platform/sound/QuietAlsa.cpp)
target_include_directories(fw_sound PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(fw_sound PUBLIC PkgConfig::SDL2 PkgConfig::SDL2_MIXER ${CMAKE_DL_LIBS})
