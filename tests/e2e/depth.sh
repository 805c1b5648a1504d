#!/usr/bin/env bash
# The show on a screen of another depth (16, 30, or 8 bits, where the program draws in the 3-3-2
# true-colour visual beside the default PseudoColor one), under openbox: the windows where they
# belong, in a true-colour visual, and their colours the nearest the screen can show: the
# warning's white background and red heading, the dark window's RGB 64,64,64, the
# congratulations window's button face (212,208,200) and its red first line. OK ends the
# program with status 0. With "noshm", the program runs where the X server cannot attach its
# memory, so every picture goes over the connection.
#   depth.sh ... 16|30|8 [noshm]
source "$(dirname "$0")/lib.sh"
BITS=$5
WARNING="Операционная система"
REVEAL="Поздравления!"
PIXELS="$(dirname "$FW_WATCH")/fw_e2e_pixels"

# rounded R G B: the levels of that colour in the screen's channel bits (given by the pixel
# reader's first line on stdin), each the nearest to the 8-bit value.
rounded() {
  awk -v r="$1" -v g="$2" -v b="$3" 'NR == 1 {
    split(r " " g " " b, v, " ")
    for (i = 1; i <= 3; i++) { top = 2 ^ $i - 1; printf "%d%s", int((2 * v[i] * top + 255) / 510), (i < 3 ? " " : "\n") }
    exit }'
}

# pixel ID X Y: the levels of one pixel of the window; count ID X Y W H LEVELS: how many pixels
# of that part have those levels.
pixel() { "$PIXELS" "$1" "$2" "$3" 1 1 | sed -n 2p; }
count() { "$PIXELS" "$1" "$2" "$3" "$4" "$5" | awk -v want="$6" 'NR > 1 && $0 == want { n++ } END { print n + 0 }'; }

# wait_pixel ID X Y LEVELS: waits until the program has drawn that pixel so (or 3 s have passed).
wait_pixel() {
  local end
  end=$(deadline 3)
  until [ "$(pixel "$1" "$2" "$3")" == "$4" ] || past "$end"; do sleep 0.05; done
}

E2E_SCREEN=1280x1024x$BITS start_x
if [ "${6:-}" == noshm ]; then
  # An IPC namespace of its own, as a sandbox gives.
  unshare=(unshare --ipc --)
  [ "$(id -u)" -eq 0 ] || unshare=(unshare --user --map-root-user --ipc --)
  printf '#!/bin/sh\nexec %s "%s"\n' "${unshare[*]}" "$FW_BIN" >"$E2E_TMP/noshm.sh"
  chmod 755 "$E2E_TMP/noshm.sh"
  start_show -- "$E2E_TMP/noshm.sh"
else
  start_show
fi
warning=$EV_ID
check "warning window" "$(geometry "$warning")" "300,169 481x372 IsViewable"
read -r visual depth <<<"$(xwininfo -id "$warning" | awk '/Visual Class:/ { c = $3 } /Depth:/ { d = $2 } END { print c, d }')"
check "its visual" "$visual $depth" "TrueColor $BITS"
white=$("$PIXELS" "$warning" 0 0 1 1 | rounded 255 255 255)
red=$("$PIXELS" "$warning" 0 0 1 1 | rounded 255 0 0)
log "channel bits: $("$PIXELS" "$warning" 0 0 1 1 | head -n1); white $white, red $red"
wait_pixel "$warning" 2 2 "$white"
check "its background" "$(pixel "$warning" 2 2)" "$white"
# "Внимание!" at 168,16 (135 x 31), shown on whole seconds.
at 5.25
above "red pixels in its heading" "$(count "$warning" 168 16 135 31 "$red")" 300

wait_event map "" 32
dark=$EV_ID
near "dark window shown at (s)" "$EV_TIME" 30 0.7
check "dark window" "$(geometry "$dark")" "0,0 1024x750 IsViewable"
grey=$("$PIXELS" "$dark" 0 0 1 1 | rounded 64 64 64)
wait_pixel "$dark" 1000 700 "$grey"
check "its colour (64,64,64 rounded)" "$(pixel "$dark" 1000 700)" "$grey"
check "its colour in a corner" "$(count "$dark" 0 0 40 40 "$grey")" 1600

expect_reveal "$REVEAL"
reveal=$EV_ID
face=$("$PIXELS" "$reveal" 0 0 1 1 | rounded 212 208 200)
wait_pixel "$reveal" 4 4 "$face"
check "its background (212,208,200 rounded)" "$(pixel "$reveal" 4 4)" "$face"
# "Поздравляю!" at 136,24 (125 x 24).
above "red pixels in its first line" "$(count "$reveal" 136 24 125 24 "$red")" 200

# OK: 97 × 25 at 152,216.
click_at "$reveal" $((152 + 48)) $((216 + 12))
wait_exit 2
check "exit status" "$FW_STATUS" 0
finish
