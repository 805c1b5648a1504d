#!/usr/bin/env bash
# The box the program shows where it cannot draw (a screen with no true colour), here on an 8-bit
# PseudoColor screen under openbox: it comes up centred, in black and white, with the message in
# lines of the server's own font; a click on its OK dismisses it.
source "$(dirname "$0")/lib.sh"
BOX="$(dirname "$FW_WATCH")/fw_e2e_core_box"

E2E_SCREEN=1280x1024x8 start_x
launch -- "$BOX"
wait_event map fakewipe 10
box=$EV_ID
# centred: whether the box is centred across (within 2 px); the window manager may still be
# placing it a moment after the map.
centred() {
  local xy size off
  read -r xy size _ <<<"$(geometry "$box")"
  off=$((${xy%,*} - (1280 - ${size%x*}) / 2))
  [ "$off" -ge -2 ] && [ "$off" -le 2 ]
}
end=$(deadline 5)
until centred || past "$end"; do sleep 0.05; done
read -r xy size _ <<<"$(geometry "$box")"
width=${size%x*} height=${size#*x}
log "the box: $size at $xy"
above "its width" "$width" 300
above "its height" "$height" 60
near "its left (centred)" "${xy%,*}" $(((1280 - width) / 2)) 2
shoot "$box" core-box
check "its colours" "$(convert "$FW_OUT/core-box.png" -format %k info:)" 2
above "black pixels in its text and button" \
  "$(convert "$FW_OUT/core-box.png" -fill white +opaque black -format '%[fx:int(w*h*(1-mean)+0.5)]' info:)" 300
# OK: 72 × 24, centred, 14 px above the bottom edge.
click_at "$box" $((width / 2)) $((height - 14 - 12))
wait_exit 2
check "exit status once dismissed" "$FW_STATUS" 0
finish
