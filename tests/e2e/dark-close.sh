#!/usr/bin/env bash
# A window-manager close of the dark window only hides it: the congratulations window still comes
# on time, and its close box ends the program with 0.
source "$(dirname "$0")/lib.sh"
REVEAL="Поздравления!"

start_x
launch
read -r _ dark _ _ <<<"$(wait_event map "" 32)"
at 31
wmctrl -i -c "$dark"
read -r t _ _ _ <<<"$(wait_event unmap "" 2)"
near "dark window hidden at (s)" "$t" 31 0.7
kill -0 "$FW_PID" 2>/dev/null && pass "the program runs on" || fail "the program ended"

read -r t reveal _ _ <<<"$(wait_event map "$REVEAL" 4)"
near "congratulations window shown at (s)" "$t" 33 0.7
check "dark window" "$(geometry "$dark" | cut -d' ' -f3)" IsUnMapped
check "the program's maps" "$(awk '$2 == "map"' "$E2E_TMP/watch.log" | wc -l)" 3

at 33.5
read -r x y <<<"$(close_box "$(frame "$reveal")")"
[ -n "${y:-}" ] || die "no close box on the congratulations window's frame"
click "$x" "$y"
wait_exit 2
check "exit status" "$FW_STATUS" 0
finish
