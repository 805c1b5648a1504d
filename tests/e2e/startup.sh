#!/usr/bin/env bash
# Start-up: the warning window alone is shown, borderless where it belongs; the two others exist
# unmapped; the program idles between ticks; a window-manager close of the warning window (by
# WM_DELETE_WINDOW, or by openbox's Alt+F4, as the argument says) ends it at once with status 0.
#   startup.sh ... wm-delete|alt-f4
source "$(dirname "$0")/lib.sh"
CLOSE_BY=$5
WARNING="Операционная система"

start_x
start_show
warning=$EV_ID

check "warning window" "$(geometry "$warning")" "300,169 481x372 IsViewable"
check "its frame" "$(geometry "$(frame "$warning")")" "300,169 481x372 IsViewable"
extents=$(xprop -id "$warning" _NET_FRAME_EXTENTS)
case "$extents" in
  *"not found"* | *" = 0, 0, 0, 0") pass "no frame extents ($extents)" ;;
  *) fail "the warning window has a frame: $extents" ;;
esac
check "its title" "$(title "$warning")" "_NET_WM_NAME(UTF8_STRING) = \"$WARNING\""

# The two others: created at start-up, not shown.
dark='' reveal='' count=0
while read -r w name; do
  count=$((count + 1))
  case "$w:$name" in
    "$warning:"*) ;;
    *:) dark=$w ;;
    *:"Поздравления!") reveal=$w ;;
    *) fail "an unexpected window $w '$name'" ;;
  esac
done <<<"$(our_windows)"
check "the program's windows" "$count" 3
check "dark window" "$(geometry "${dark:-none}")" "0,0 1024x750 IsUnMapped"
check "congratulations window" "$(size_and_state "${reveal:-none}")" "413x272 IsUnMapped"

# Waiting costs nothing: the ticks (four a second) repaint a few labels, and the event loop sleeps
# in between rather than polling. CPU time of all threads, in ns; wake-ups of the main thread.
cpu() { cat /proc/"$FW_PID"/task/*/schedstat | awk '{ ns += $1 } END { print ns }'; }
wakeups() { awk '{ print $3 }' "/proc/$FW_PID/schedstat"; }
at 1
cpu_before=$(cpu) wakeups_before=$(wakeups)
at 3
below "CPU time over 2 s of ticks (ms)" \
  "$(awk -v a="$cpu_before" -v b="$(cpu)" 'BEGIN { printf "%.1f", (b - a) / 1e6 }')" 50
below "main thread's wake-ups over 2 s" "$(($(wakeups) - wakeups_before))" 40

focused_on_warning() { check "focused window" "$(focused)" "$warning"; }
close_warning "$warning" "$CLOSE_BY" focused_on_warning
finish
