# Build-time generator of the three cue sounds.
add_executable(fw_wavsynth
  tools/wavsynth.cpp tools/Signal.cpp tools/Reverb.cpp tools/WavWriter.cpp
  tools/Alarm.cpp tools/Explosion.cpp tools/Fanfare.cpp)
# A tool for the build, not part of the program: keep it out of bin/.
set_target_properties(fw_wavsynth PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)

set(FW_SOUNDS_SUBDIR "${FW_DATA_DIR}/d/My progects and video/Program/sounds")
set(FW_SOUNDS_DIR "${CMAKE_BINARY_DIR}/${FW_SOUNDS_SUBDIR}")
set(FW_SOUND_FILES
  "${FW_SOUNDS_DIR}/floor3.wav" "${FW_SOUNDS_DIR}/expmedium2.wav" "${FW_SOUNDS_DIR}/50x50.wav")
add_custom_command(
  OUTPUT ${FW_SOUND_FILES}
  COMMAND fw_wavsynth "${FW_SOUNDS_DIR}"
  DEPENDS fw_wavsynth
  COMMENT "Synthesising the cue sounds"
  VERBATIM)
add_custom_target(fw_sounds ALL DEPENDS ${FW_SOUND_FILES})
install(FILES ${FW_SOUND_FILES} DESTINATION "${FW_SOUNDS_SUBDIR}")

# The sound tests check the backend on these files, so they come once both exist.
include(tests/sound/tests.cmake OPTIONAL)
