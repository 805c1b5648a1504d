#!/usr/bin/env bash
# The show on a screen of two monitors (RandR), under openbox: every window is placed from the
# primary monitor's top-left corner, wherever that is on the X screen: the warning at +300,+169,
# the dark window at +0,+0, the congratulations window's visible frame at +318,+214, and at
# +305,+214 after a click on its second line, also after a drag.
#   monitors.sh ... right|bottom|inside
#     right:  the primary on the right of the other;
#     bottom: the two aligned at the bottom, the primary the lower, so the root's top-left corner
#             is on neither;
#     inside: the primary away from the screen's corner, on no monitor's edge at 0,0.
source "$(dirname "$0")/lib.sh"
WARNING="Операционная система"
REVEAL="Поздравления!"

case "$5" in
  right) E2E_SCREEN=2560x1024x24 E2E_MONITORS="L:1280x1024+0+0 *R:1280x1024+1280+0" ox=1280 oy=0 ;;
  bottom) E2E_SCREEN=2560x1280x24 E2E_MONITORS="*L:1280x1024+0+256 R:1280x1280+1280+0" ox=0 oy=256 ;;
  inside) E2E_SCREEN=2280x1224x24 E2E_MONITORS="B:800x600+1480+0 *A:1280x1024+200+200" ox=200 oy=200 ;;
  *) die "no such layout: $5" ;;
esac
export E2E_SCREEN E2E_MONITORS
at_primary() { echo "$((ox + $1)),$((oy + $2))"; }

start_x
log "monitors: $(xrandr --listmonitors | tail -n +2 | tr -s ' ' | tr '\n' ';')"
start_show
warning=$EV_ID
check "warning window" "$(geometry "$warning")" "$(at_primary 300 169) 481x372 IsViewable"

wait_event map "" 32
dark=$EV_ID
check "dark window" "$(geometry "$dark")" "$(at_primary 0 0) 1024x750 IsViewable"

wait_event map "$REVEAL" 5
reveal=$EV_ID
wait_frame "$reveal" "$(at_primary 318 214)" 1
check "congratulations window's visible frame" "$(visible_frame "$reveal")" "$(at_primary 318 214)"

# The second line of the text, "Вы клюнули на удочку программиста. Те-" (at 24,64, 371 × 22).
click_at "$reveal" $((24 + 185)) $((64 + 11))
wait_frame "$reveal" "$(at_primary 305 214)" 2
check "visible frame after the click" "$(visible_frame "$reveal")" "$(at_primary 305 214)"
drag_title "$reveal" 150 100
wait_frame "$reveal" "$(at_primary 455 314)" 2
check "visible frame after the drag" "$(visible_frame "$reveal")" "$(at_primary 455 314)"
sleep 0.3
click_at "$reveal" $((24 + 185)) $((64 + 11))
wait_frame "$reveal" "$(at_primary 305 214)" 2
check "visible frame after the drag and a click" "$(visible_frame "$reveal")" "$(at_primary 305 214)"

# OK: 97 × 25 at 152,216.
click_at "$reveal" $((152 + 48)) $((216 + 12))
wait_exit 2
check "exit status" "$FW_STATUS" 0
finish
