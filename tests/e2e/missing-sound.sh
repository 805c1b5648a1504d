#!/usr/bin/env bash
# A missing sound file, in a copy of the built tree: the program shows an error box and none of
# its windows, names the file on stderr, and ends with status 1 once the box is dismissed: by a
# click on OK with no window manager, or by Enter or Escape with openbox.
#   missing-sound.sh ... FILE click|enter|escape
source "$(dirname "$0")/lib.sh"
MISSING=$5
DISMISS_BY=$6
SOUNDS="share/fakewipe/d/My progects and video/Program/sounds"

tree=$E2E_TMP/tree
mkdir -p "$tree/bin"
cp "$FW_BIN" "$tree/bin/"
cp -r "$(dirname "$(dirname "$FW_BIN")")/share" "$tree/"
rm "$tree/$SOUNDS/$MISSING"

case "$DISMISS_BY" in
  click) start_x --no-wm ;;
  enter | escape) start_x ;;
esac
launch -- "$tree/bin/fakewipe"
wait_event map fakewipe 10
box=$EV_ID
sleep 0.3
case "$DISMISS_BY" in
  click)
    # OK sits centred, 16 px above the bottom edge, 75 × 23.
    read -r width height _ <<<"$(size_and_state "$box" | tr x ' ')"
    click_at "$box" $((width / 2)) $((height - 16 - 12))
    ;;
  enter | escape)
    xdotool windowactivate --sync "$box"
    sleep 0.3
    if [ "$DISMISS_BY" == enter ]; then xdotool key Return; else xdotool key Escape; fi
    ;;
esac
wait_exit 2
check "exit status" "$FW_STATUS" 1

if grep -qF "Cannot open sound file \"$tree/$SOUNDS/$MISSING\"" "$E2E_TMP/stderr"; then
  pass "stderr names the file: $(cat "$E2E_TMP/stderr")"
else
  fail "stderr does not name $tree/$SOUNDS/$MISSING: $(cat "$E2E_TMP/stderr")"
fi
check "windows ever mapped" "$(mapped_titles)" '"fakewipe"'
finish
