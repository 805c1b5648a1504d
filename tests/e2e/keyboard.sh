#!/usr/bin/env bash
# The keyboard on the congratulations window: OK is its only focusable control, so Tab leaves the
# focus on it, and Space presses it (exit status 0).
source "$(dirname "$0")/lib.sh"
REVEAL="Поздравления!"

start_x
launch
read -r _ reveal _ _ <<<"$(wait_event map "$REVEAL" 35)"
at 33.5
check "focused window" "$(printf '0x%x' "$(xdotool getwindowfocus)")" "$reveal"
xdotool key Tab
sleep 0.2
xdotool key Tab
sleep 0.3
kill -0 "$FW_PID" 2>/dev/null && pass "Tab leaves the window open" || fail "Tab closed the window"
xdotool key space
wait_exit 2
check "exit status" "$FW_STATUS" 0
finish
