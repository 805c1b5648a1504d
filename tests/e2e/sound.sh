#!/usr/bin/env bash
# The whole show on a sound server of its own, PulseAudio or PipeWire (serving the same protocol
# through pipewire-pulse), with what reaches its null sink recorded: each cue sounds at its moment
# and is its own file, told by its length and peak; a click on OK ends the program with status 0.
#   sound.sh ... pulseaudio|pipewire
source "$(dirname "$0")/lib.sh"
SERVER=$5
REVEAL="Поздравления!"

start_x
start_sound_server "$SERVER"
start_recording

start_show XDG_RUNTIME_DIR="$SOUND_RUNTIME"
wait_event map "$REVEAL" 40
reveal=$EV_ID
# OK: 97 × 25 at 152,216; once the fanfare has played out.
at 35.8
click_at "$reveal" $((152 + 48)) $((216 + 12))
wait_exit 2
check "exit status" "$FW_STATUS" 0
stop_recording

check_cues "$(dirname "$(dirname "$FW_BIN")")/share/fakewipe/d/My progects and video/Program/sounds"
if [ -s "$E2E_TMP/stderr" ]; then fail "the program wrote to stderr"; else pass "stderr is empty"; fi
finish
