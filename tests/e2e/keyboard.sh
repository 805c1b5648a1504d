#!/usr/bin/env bash
# The keyboard on the congratulations window: OK is its only focusable control, so Tab leaves the
# focus on it, and Space presses it (exit status 0).
source "$(dirname "$0")/lib.sh"

start_x
start_show
wait_event map "Поздравления!" 35
reveal=$EV_ID
at 33.5
check "focused window" "$(focused)" "$reveal"
xdotool key Tab
sleep 0.2
xdotool key Tab
sleep 0.3
if running; then pass "Tab leaves the window open"; else fail "Tab closed the window"; fi
xdotool key space
wait_exit 2
check "exit status" "$FW_STATUS" 0
finish
