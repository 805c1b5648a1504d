add_executable(fw_sound_tests
  tests/sound/GeneratedSoundsTest.cpp
  tests/sound/MixerTest.cpp
  tests/sound/PlaybackTest.cpp
  tests/sound/RecordingTest.cpp
  tests/sound/WaveFileTest.cpp)
target_link_libraries(fw_sound_tests PRIVATE fw_sound fw_test_files GTest::gtest_main)
target_compile_definitions(fw_sound_tests PRIVATE
  "FW_SOUNDS_DIR=\"${FW_SOUNDS_DIR}\""
  "FW_WAVSYNTH=\"$<TARGET_FILE:fw_wavsynth>\"")
add_dependencies(fw_sound_tests fw_sounds)
gtest_discover_tests(fw_sound_tests DISCOVERY_TIMEOUT 30)
