#!/usr/bin/env bash
# A window-manager close of the dark window only hides it: the congratulations window still comes
# on time, and its close box ends the program with status 0.
source "$(dirname "$0")/lib.sh"

start_x
start_show
wait_event map "" 32
dark=$EV_ID
at 31
wmctrl -i -c "$dark"
wait_event unmap "" 2
near "dark window hidden at (s)" "$EV_TIME" 31 0.7
if running; then pass "the program runs on"; else fail "the program ended"; fi

wait_event map "Поздравления!" 4
reveal=$EV_ID
near "congratulations window shown at (s)" "$EV_TIME" 33 0.7
check "dark window" "$(geometry "$dark" | cut -d' ' -f3)" IsUnMapped
check "maps so far" "$(awk '$2 == "map"' "$E2E_TMP/watch.log" | wc -l)" 3

at 33.5
read -r x y <<<"$(close_box "$(frame "$reveal")")"
[ -n "${y:-}" ] || die "no close box on the congratulations window's frame"
log "close box at $x,$y"
xdotool mousemove --sync "$x" "$y" click 1
wait_exit 2
check "exit status" "$FW_STATUS" 0
finish
