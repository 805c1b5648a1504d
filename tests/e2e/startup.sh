#!/usr/bin/env bash
# Start-up: the warning window alone is shown, borderless where it belongs; the two others exist
# unmapped; the program idles between ticks; a window-manager close of the warning window (by
# WM_DELETE_WINDOW, or by openbox's Alt+F4 as the fifth argument says) ends it at once with 0.
source "$(dirname "$0")/lib.sh"
CLOSE_BY=${5:-wm-delete}
WARNING="Операционная система"

start_x
launch
read -r _ id _ _ <<<"$(wait_event map "$WARNING" 5)"

check "warning window" "$(geometry "$id")" "300,169 481x372 IsViewable"
check "its frame" "$(geometry "$(frame "$id")")" "300,169 481x372 IsViewable"
extents=$(xprop -id "$id" _NET_FRAME_EXTENTS)
case "$extents" in
  *"not found"* | *" = 0, 0, 0, 0") pass "no frame extents ($extents)" ;;
  *) fail "the warning window has a frame: $extents" ;;
esac
check "its title" "$(xprop -id "$id" _NET_WM_NAME)" "_NET_WM_NAME(UTF8_STRING) = \"$WARNING\""

# The two others: created at start-up, not shown.
dark= reveal= count=0
while read -r w title; do
  count=$((count + 1))
  [ "$w" == "$id" ] && continue
  case "$title" in
    "") dark=$w ;;
    "Поздравления!") reveal=$w ;;
    *) fail "an unexpected window $w '$title'" ;;
  esac
done <<<"$(our_windows)"
check "the program's windows" "$count" 3
[ -n "$dark" ] && check "dark window" "$(geometry "$dark")" "0,0 1024x750 IsUnMapped"
[ -n "$reveal" ] && check "congratulations window" "$(geometry "$reveal" | cut -d' ' -f2-)" \
  "413x272 IsUnMapped"
[ -n "$dark" ] && [ -n "$reveal" ] || fail "dark window '$dark', congratulations window '$reveal'"

# Waiting costs nothing: the ticks repaint a few labels, nothing spins in between.
cpu() { awk '{ print $14 + $15 }' "/proc/$FW_PID/stat"; }
at 1.5
before=$(cpu)
at 3.5
used=$(awk -v a="$before" -v b="$(cpu)" -v hz="$(getconf CLK_TCK)" 'BEGIN { print (b - a) * 1000 / hz }')
below "CPU time over 2 s of ticks (ms)" "$used" 50

closed=$(elapsed)
case "$CLOSE_BY" in
  wm-delete) wmctrl -i -c "$id" ;;
  alt-f4)
    check "focused window" "$(printf '0x%x' "$(xdotool getwindowfocus)")" "$id"
    xdotool key alt+F4
    ;;
esac
wait_exit 3
check "exit status" "$FW_STATUS" 0
below "exit after the close (s)" "$(awk -v a="$FW_EXIT" -v b="$closed" 'BEGIN { print a - b }')" 1
check "windows ever mapped" "$(awk '$2 == "map"' "$E2E_TMP/watch.log" | wc -l)" 1
finish
