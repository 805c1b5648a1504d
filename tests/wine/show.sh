#!/usr/bin/env bash
# The whole show of the Windows build under Wine, with openbox or with no window manager: the three
# windows where they belong and framed as they should be, as Win32 has them and as X shows them;
# the warning at first, the dark cover at 30 s, the congratulations window in front at 33 s; a click
# on its second line puts its outer corner at 305,214, also after a drag by its title bar (with a
# window manager to drag it); OK ends the program with status 0. Screenshots of the three windows go
# to the output directory as wine-WM-warning.png and so on.
#   show.sh ... openbox|none
source "$(dirname "$0")/lib.sh"
WM=${WINE_ARGS[0]}

# has_style STYLE BIT: whether the hexadecimal window style has the bit.
has_style() { (($1 & $2)); }
WS_POPUP=0x80000000 WS_CAPTION=0x00C00000 WS_SYSMENU=0x00080000 WS_THICKFRAME=0x00040000
WS_MINIMIZEBOX=0x00020000 WS_MAXIMIZEBOX=0x00010000

# expect_style TITLE WANTED UNWANTED...: the window has the styles in WANTED (names joined by |)
# and none of the others.
expect_style() {
  local style name
  style=$(win_window "$1" | awk '{ print $8 }')
  for name in ${2//|/ }; do
    if has_style "$style" "${!name}"; then pass "'$1' has $name"; else
      fail "'$1' lacks $name ($style)"; fi
  done
  shift 2
  for name in "$@"; do
    if has_style "$style" "${!name}"; then fail "'$1' has $name ($style)"; else pass "no $name"; fi
  done
}

case "$WM" in
  openbox) start_x ;;
  none) start_x --no-wm ;;
  *) die "no such window manager: $WM" ;;
esac
start_wine
start_wine_show
warning=$EV_ID
check "warning window (X)" "$(geometry "$warning")" "300,169 481x372 IsViewable"
check "its X frame" "$(geometry "$(frame "$warning")")" "300,169 481x372 IsViewable"
check "its frame extents" "$(extents "$warning")" "0 0 0 0"
check "its title" "$(title "$warning")" "_NET_WM_NAME(UTF8_STRING) = \"$WARNING\""
check "warning window (Win32 outer, client)" "$(win_outer "$WARNING") $(win_client "$WARNING")" \
  "300,169 481x372 300,169 481x372"
expect_style "$WARNING" WS_POPUP WS_CAPTION WS_THICKFRAME
check "congratulations window before its time (Win32 client size, visible)" \
  "$(win_window "$REVEAL" | awk '{ print $6, $12 }')" "413x272 0"
log "warning window as Win32 has it: $(win_window "$WARNING")"
# The task-bar entry is the program's application window: sizeless, the owner of every window,
# shown while one of them is.
app=$(probe owner "$WARNING")
check "the warning window's owner (size, visible)" "$(cut -d' ' -f3- <<<"$app")" "0x0 visible 1"
at 5.25
shoot "$warning" "wine-$WM-warning"

wait_event unmap "$WARNING" 32
near "warning window hidden at (s)" "$EV_TIME" 30 0.7
wait_event map "" 2
dark=$EV_ID
near "dark window shown at (s)" "$EV_TIME" 30 0.7
check "dark window (X)" "$(geometry "$dark")" "0,0 1024x750 IsViewable"
check "its X frame" "$(geometry "$(frame "$dark")")" "0,0 1024x750 IsViewable"
check "its frame extents" "$(extents "$dark")" "0 0 0 0"
at 31.5
shoot "$dark" "wine-$WM-dark"

wait_event map "$REVEAL" 5
reveal=$EV_ID
near "congratulations window shown at (s)" "$EV_TIME" 33 0.7
wait_event unmap "" 1
near "dark window hidden at (s)" "$EV_TIME" 33 0.7
wait_win_outer "$REVEAL" 318,214 1
check "congratulations window's outer corner (Win32)" "$(win_outer "$REVEAL" | cut -d' ' -f1)" \
  318,214
check "its client size (Win32)" "$(win_client "$REVEAL" | cut -d' ' -f2)" 413x272
expect_same_place "$reveal" "$REVEAL"
expect_style "$REVEAL" "WS_CAPTION|WS_SYSMENU" WS_THICKFRAME WS_MINIMIZEBOX WS_MAXIMIZEBOX
check "its title" "$(title "$reveal")" "_NET_WM_NAME(UTF8_STRING) = \"$REVEAL\""
check "the foreground window (Win32)" "$(probe front)" "413x272 $REVEAL"
check "the congratulations window's owner" "$(probe owner "$REVEAL")" "$app"
check "the warning window (X)" "$(geometry "$warning" | cut -d' ' -f3)" IsUnMapped
log "congratulations window as Win32 has it: $(win_window "$REVEAL"); X frame extents" \
  "(left right top bottom): $(extents "$reveal")"
if [ "$WM" == openbox ]; then
  check "the window in front (X)" "$(front_window)" "$reveal"
  end=$(deadline 1)
  until [ "$(active_window)" == "$reveal" ] || past "$end"; do sleep 0.02; done
  check "the active window (X)" "$(active_window)" "$reveal"
  above "its frame's title bar (px)" "$(extents "$reveal" | cut -d' ' -f3)" 10
else
  check "its frame extents (Wine draws the frame)" "$(extents "$reveal")" "0 0 0 0"
fi
at 34
shoot "$(frame "$reveal")" "wine-$WM-reveal"
check "its X window's state" "$(geometry "$reveal" | cut -d' ' -f3)" IsViewable

# The second line of the text, "Вы клюнули на удочку программиста. Те-" (at 24,64, 371 × 22).
click_client "$REVEAL" $((24 + 185)) $((64 + 11))
wait_win_outer "$REVEAL" 305,214 2
check "outer corner after the click (Win32)" "$(win_outer "$REVEAL" | cut -d' ' -f1)" 305,214
expect_same_place "$reveal" "$REVEAL"

if [ "$WM" == openbox ]; then
  # The user drags it away by its title bar; the next click on the second line puts it back.
  drag_title "$reveal" 150 100
  wait_win_outer "$REVEAL" 455,314 2
  check "outer corner after the drag (Win32)" "$(win_outer "$REVEAL" | cut -d' ' -f1)" 455,314
  expect_same_place "$reveal" "$REVEAL"
  sleep 0.3
  click_client "$REVEAL" $((24 + 185)) $((64 + 11))
  wait_win_outer "$REVEAL" 305,214 2
  check "outer corner after the drag and a click (Win32)" \
    "$(win_outer "$REVEAL" | cut -d' ' -f1)" 305,214
  expect_same_place "$reveal" "$REVEAL"
fi

# OK: 97 × 25 at 152,216.
click_client "$REVEAL" $((152 + 48)) $((216 + 12))
wait_exit 2
check "exit status" "$FW_STATUS" 0

range='%k %[fx:int(255*minima+0.5)] %[fx:int(255*maxima+0.5)]'
check "dark window's colours (count, darkest, lightest)" \
  "$(convert "$FW_OUT/wine-$WM-dark.png" -format "$range" info:)" "1 64 64"
for name in warning reveal; do
  above "colours in the $name window" \
    "$(convert "$FW_OUT/wine-$WM-$name.png" -format %k info:)" 10
done
log "window events (s since the warning window's map):" \
  "$(timeline | awk '{ printf "%s %s %s; ", $1, $2, $6 }')"
finish
