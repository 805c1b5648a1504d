#!/usr/bin/env bash
# The show in a Wayland session (GNOME's, KDE's or sway's compositor, headless), through Xwayland:
# X clients see the three windows where they belong, the show runs to the congratulations window,
# and a close of it by the compositor (WM_DELETE_WINDOW) ends the program with status 0.
# sway centres every X window it floats and keeps it there, whatever the program asks: there the
# windows must be where sway puts them, a click on the second line leaves the congratulations
# window where it is, and OK ends the program.
# kwin-scaled: kwin on an output of 200%, which publishes no density for X clients: the show is
# where and as large as at 100% in X's pixels, not scaled by the program as well.
#   wayland.sh ... [mutter|kwin|kwin-scaled|sway]
source "$(dirname "$0")/lib.sh"
WARNING="Операционная система"
REVEAL="Поздравления!"
COMPOSITOR=${5:-mutter}

case "$COMPOSITOR" in
  mutter) start_wayland ;;
  kwin) start_kwin_wayland ;;
  kwin-scaled) start_kwin_wayland 2 ;;
  sway) start_sway ;;
  *) die "no such compositor: $COMPOSITOR" ;;
esac
# Where the three windows come up: the warning, the dark window, the congratulations window's
# visible frame. sway centres them on its 1280 x 1024 output, below its bar.
if [ "$COMPOSITOR" == sway ]; then
  places=(399,354 128,165 433,404)
else
  places=(300,169 0,0 318,214)
fi
log "Xft.dpi: $(xrdb -query | sed -n 's/^Xft.dpi:[[:space:]]*//p')"
log "the X screen: $(xwininfo -root | awk '/^ *Width:/ { w = $2 } /^ *Height:/ { h = $2 }
  END { print w "x" h }')"
start_show "${WAYLAND_ENV[@]}"
warning=$EV_ID
check "warning window" "$(geometry "$warning")" "${places[0]} 481x372 IsViewable"
check "its frame extents" "$(extents "$warning")" "0 0 0 0"
check "its title" "$(title "$warning")" "_NET_WM_NAME(UTF8_STRING) = \"$WARNING\""

wait_event map "" 32
dark=$EV_ID
near "dark window shown at (s)" "$EV_TIME" 30 0.7
check "dark window" "$(geometry "$dark")" "${places[1]} 1024x750 IsViewable"
check "its frame extents" "$(extents "$dark")" "0 0 0 0"

wait_event map "$REVEAL" 5
reveal=$EV_ID
near "congratulations window shown at (s)" "$EV_TIME" 33 0.7
wait_frame "$reveal" "${places[2]}" 1
check "congratulations window's visible frame" "$(visible_frame "$reveal")" "${places[2]}"
check "its client size" "$(size_and_state "$reveal")" "413x272 IsViewable"
check "the window in front" "$(front_window)" "$reveal"
log "the active window: $(active_window)"

at 34
if [ "$COMPOSITOR" == sway ]; then
  # The second line of the text, "Вы клюнули на удочку программиста. Те-" (at 24,64, 371 × 22):
  # sway keeps the window where it is. Then OK: 97 × 25 at 152,216.
  click_at "$reveal" $((24 + 185)) $((64 + 11))
  sleep 0.5
  check "visible frame after the click" "$(visible_frame "$reveal")" "${places[2]}"
  click_at "$reveal" $((152 + 48)) $((216 + 12))
else
  wmctrl -i -c "$reveal"
fi
wait_exit 2
check "exit status" "$FW_STATUS" 0
finish
