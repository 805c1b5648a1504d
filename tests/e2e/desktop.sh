#!/usr/bin/env bash
# The show under one of the common window managers, in one run: the three windows where they
# belong (the warning and the dark window frameless, the congratulations window's visible frame at
# 318,214), the congratulations window in front and active, its frame offering no minimise,
# maximise or resize where the window manager honours the program's hints, a click on its second
# line moving it to 305,214, and again after the user dragged it by its title bar; OK ends the
# program with status 0. The program runs in the C locale, where the legacy titles (WM_NAME) must
# still read in Russian. Screenshots go to the output directory as WM-warning.png and so on.
#   desktop.sh ... openbox|mutter|metacity|xfwm4|icewm
source "$(dirname "$0")/lib.sh"
WM=$5
WARNING="Операционная система"
REVEAL="Поздравления!"

# legacy_title ID: the window's WM_NAME as text, whatever its encoding (xprop decodes it in our
# UTF-8 locale).
legacy_title() { xprop -id "$1" WM_NAME | sed -n 's/^WM_NAME([A-Z_]*) = "\(.*\)"$/\1/p'; }

start_x --wm "$WM"
start_show LC_ALL=C
warning=$EV_ID
check "warning window" "$(geometry "$warning")" "300,169 481x372 IsViewable"
check "its frame" "$(geometry "$(frame "$warning")")" "300,169 481x372 IsViewable"
check "its frame extents" "$(extents "$warning")" "0 0 0 0"
check "its WM_NAME in the C locale" "$(legacy_title "$warning")" "$WARNING"
at 5.25
# Label1's strip, which nothing of the show changes.
shoot_settled "$warning" "$WM-warning" 481x42+0+50

wait_event map "" 32
dark=$EV_ID
near "dark window shown at (s)" "$EV_TIME" 30 0.7
check "dark window" "$(geometry "$dark")" "0,0 1024x750 IsViewable"
check "its frame" "$(geometry "$(frame "$dark")")" "0,0 1024x750 IsViewable"
check "its frame extents" "$(extents "$dark")" "0 0 0 0"
at 31.5
shoot_settled "$dark" "$WM-dark"

expect_reveal "$REVEAL"
reveal=$EV_ID
check "its WM_NAME in the C locale" "$(legacy_title "$reveal")" "$REVEAL"
check "the window in front" "$(front_window)" "$reveal"
end=$(deadline 1)
until [ "$(active_window)" == "$reveal" ] || past "$end"; do sleep 0.02; done
check "the active window" "$(active_window)" "$reveal"
actions=$(xprop -id "$reveal" _NET_WM_ALLOWED_ACTIONS | sed 's/^[^=]*= //')
log "actions its window manager allows: $actions"
case "$WM" in
  # These honour the program's hints: a title and a close box only.
  metacity | mutter | xfwm4)
    for action in MINIMIZE MAXIMIZE_HORZ MAXIMIZE_VERT RESIZE; do
      case "$actions" in
        *"_NET_WM_ACTION_$action"*) fail "the frame offers $action" ;;
        *) pass "no $action" ;;
      esac
    done
    case "$actions" in
      *_NET_WM_ACTION_CLOSE*) pass "the frame offers a close" ;;
      *) fail "the frame offers no close: $actions" ;;
    esac
    ;;
esac
at 34
shoot_settled "$reveal" "$WM-reveal"

# The second line of the text, "Вы клюнули на удочку программиста. Те-" (at 24,64, 371 × 22).
click_at "$reveal" $((24 + 185)) $((64 + 11))
wait_frame "$reveal" 305,214 2
check "visible frame after the click" "$(visible_frame "$reveal")" 305,214

# The user drags it away by its title bar; the next click on the second line puts it back.
drag_title "$reveal" 150 100
wait_frame "$reveal" 455,314 2
check "visible frame after the drag" "$(visible_frame "$reveal")" 455,314
sleep 0.3
click_at "$reveal" $((24 + 185)) $((64 + 11))
wait_frame "$reveal" 305,214 2
check "visible frame after the drag and a click" "$(visible_frame "$reveal")" 305,214
check "client size after it" "$(size_and_state "$reveal")" "413x272 IsViewable"

# OK: 97 × 25 at 152,216.
click_at "$reveal" $((152 + 48)) $((216 + 12))
wait_exit 2
check "exit status" "$FW_STATUS" 0

range='%k %[fx:int(255*minima+0.5)] %[fx:int(255*maxima+0.5)]'
check "dark window's colours (count, darkest, lightest)" \
  "$(convert "$FW_OUT/$WM-dark.png" -format "$range" info:)" "1 64 64"
for name in warning reveal; do
  above "colours in the $name window" "$(convert "$FW_OUT/$WM-$name.png" -format %k info:)" 10
done
finish
