#!/usr/bin/env bash
# The show in a Wayland session (GNOME's or KDE's compositor, headless), through Xwayland: X
# clients see the three windows where they belong, the show runs to the congratulations window,
# and a close of it by the compositor (WM_DELETE_WINDOW) ends the program with status 0.
#   wayland.sh ... [mutter|kwin]
source "$(dirname "$0")/lib.sh"
WARNING="Операционная система"
REVEAL="Поздравления!"

case "${5:-mutter}" in
  mutter) start_wayland ;;
  kwin) start_kwin_wayland ;;
  *) die "no such compositor: $5" ;;
esac
start_show "${WAYLAND_ENV[@]}"
warning=$EV_ID
check "warning window" "$(geometry "$warning")" "300,169 481x372 IsViewable"
check "its frame extents" "$(extents "$warning")" "0 0 0 0"
check "its title" "$(title "$warning")" "_NET_WM_NAME(UTF8_STRING) = \"$WARNING\""

wait_event map "" 32
dark=$EV_ID
near "dark window shown at (s)" "$EV_TIME" 30 0.7
check "dark window" "$(geometry "$dark")" "0,0 1024x750 IsViewable"
check "its frame extents" "$(extents "$dark")" "0 0 0 0"

expect_reveal "$REVEAL"
reveal=$EV_ID
check "the window in front" "$(front_window)" "$reveal"
log "the active window: $(active_window)"

at 34
wmctrl -i -c "$reveal"
wait_exit 2
check "exit status" "$FW_STATUS" 0
finish
