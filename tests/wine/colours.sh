#!/usr/bin/env bash
# The windows paint in the user's system colours: with the prefix's button face 240,240,240 (as
# Windows 10 has it), or black and white text (a high-contrast scheme), the congratulations
# window's background is that button face. (A change while the program runs cannot be shown
# here: Wine's other processes keep the colours they read at their start.)
#   colours.sh ... windows10|high-contrast
source "$(dirname "$0")/lib.sh"
PIXELS="$(dirname "$FW_WATCH")/fw_e2e_pixels"
COLOR_BTNFACE=15
# pixel ID X Y: "R G B" of that pixel of the X window.
pixel() { "$PIXELS" "$1" "$2" "$3" 1 1 | sed -n 2p; }
# wait_pixel ID X Y "R G B": waits until the pixel is so (or 3 s have passed).
wait_pixel() {
  local end
  end=$(deadline 3)
  until [ "$(pixel "$1" "$2" "$3")" == "$4" ] || past "$end"; do sleep 0.05; done
}

case "${WINE_ARGS[0]}" in
  windows10) WINE_COLOURS=(ButtonFace "240 240 240") ;;
  high-contrast) WINE_COLOURS=(ButtonFace "0 0 0" WindowText "255 255 255") ;;
  *) die "no such scheme: ${WINE_ARGS[0]}" ;;
esac
face=${WINE_COLOURS[1]}
start_x
start_wine
check "the prefix's button face (Win32)" "$(probe colour "$COLOR_BTNFACE")" "$face"
start_wine_show
wait_event map "$REVEAL" 36
reveal=$EV_ID
# Under a window manager the X window is the client area: its corner is the background.
wait_pixel "$reveal" 4 4 "$face"
check "the congratulations window's background" "$(pixel "$reveal" 4 4)" "$face"
# OK: 97 × 25 at 152,216.
click_client "$REVEAL" $((152 + 48)) $((216 + 12))
wait_exit 2
check "exit status" "$FW_STATUS" 0
finish
