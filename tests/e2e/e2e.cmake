# End-to-end tests: the real program under Xvfb and openbox, observed from outside; its sound
# through a PulseAudio or PipeWire server of its own.

add_executable(fw_e2e_watch tests/e2e/tools/WindowWatch.cpp)
target_link_libraries(fw_e2e_watch PRIVATE PkgConfig::X11)
add_executable(fw_e2e_onsets tests/e2e/tools/Onsets.cpp)
# Test tools, not part of the program: keep them out of bin/.
set_target_properties(fw_e2e_watch fw_e2e_onsets PROPERTIES
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/e2e)

set(FW_E2E_SCREENSHOTS ${CMAKE_BINARY_DIR}/e2e-screenshots)

# fw_e2e_test(NAME SCRIPT SECONDS [ARGS...]): SECONDS is how long the run takes in real time.
function(fw_e2e_test name script seconds)
  add_test(NAME e2e.${name}
    COMMAND bash ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/${script}
            $<TARGET_FILE:fakewipe> $<TARGET_FILE:fw_e2e_watch> $<TARGET_FILE:fw_e2e_onsets>
            ${FW_E2E_SCREENSHOTS} ${ARGN})
  # Each run has its own X server and display, so all run side by side; the long ones start first.
  # The script gives up at 60 s and cleans up; CTest's limit only backs that.
  set_tests_properties(e2e.${name} PROPERTIES
    LABELS e2e
    COST ${seconds}
    TIMEOUT 90)
endfunction()

fw_e2e_test(startup startup.sh 4 wm-delete)
fw_e2e_test(startup.alt-f4 startup.sh 4 alt-f4)
fw_e2e_test(show show.sh 36)
fw_e2e_test(sound.pulseaudio sound.sh 37 pulseaudio)
fw_e2e_test(sound.pipewire sound.sh 38 pipewire)
fw_e2e_test(dark-close dark-close.sh 34)
fw_e2e_test(keyboard keyboard.sh 34)
fw_e2e_test(missing-sound.first missing-sound.sh 2 floor3.wav click)
fw_e2e_test(missing-sound.third missing-sound.sh 2 50x50.wav enter)
