#!/usr/bin/env bash
# The keyboard on the congratulations window: OK is its only focusable control, so Tab leaves the
# focus on it and the window open, and Space presses it (exit status 0).
source "$(dirname "$0")/lib.sh"

start_x
start_show
wait_event map "Поздравления!" 35
reveal=$EV_ID
at 33.5
end=$(deadline 3)
until [ "$(focused)" == "$reveal" ] || past "$end"; do sleep 0.02; done
check "focused window" "$(focused)" "$reveal"
xdotool key Tab Tab
# Then a click on the second line, which moves the window to 305,214: the input reaches the
# program in order, so once the window has moved, both Tabs have been handled, and it is open.
wait_frame "$reveal" 318,214 3
check "visible frame before" "$(visible_frame "$reveal")" 318,214
click_at "$reveal" $((24 + 185)) $((64 + 11))
wait_frame "$reveal" 305,214 5
check "visible frame after the Tabs and a click" "$(visible_frame "$reveal")" 305,214
if running; then pass "Tab leaves the window open"; else fail "Tab closed the window"; fi
check "its state" "$(size_and_state "$reveal")" "413x272 IsViewable"
check "focused window after the Tabs" "$(focused)" "$reveal"
xdotool key space
wait_exit 2
check "exit status" "$FW_STATUS" 0
finish
