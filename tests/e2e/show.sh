#!/usr/bin/env bash
# The whole show: the windows change on time and in place, a click on the second line moves the
# congratulations window, a click on OK ends the program with status 0. Screenshots of the three
# windows as they appear go to the output directory. (Its sound: sound.sh.)
source "$(dirname "$0")/lib.sh"
WARNING="Операционная система"
REVEAL="Поздравления!"

start_x
start_show
warning=$EV_ID
# Between ticks (the countdown and the blinking change on whole and half seconds): a steady picture.
at 5.25
shoot "$warning" warning

wait_event unmap "$WARNING" 32
near "warning window hidden at (s)" "$EV_TIME" 30 0.7
wait_event map "" 2
dark=$EV_ID
near "dark window shown at (s)" "$EV_TIME" 30 0.7
check "dark window" "$(geometry "$dark")" "0,0 1024x750 IsViewable"
check "its frame" "$(geometry "$(frame "$dark")")" "0,0 1024x750 IsViewable"
at 31.5
shoot "$dark" dark

wait_event map "$REVEAL" 5
reveal=$EV_ID
near "congratulations window shown at (s)" "$EV_TIME" 33 0.7
wait_event unmap "" 1
near "dark window hidden at (s)" "$EV_TIME" 33 0.7
outer=$(frame "$reveal")
check "congratulations window's frame position" "$(position "$outer")" "318,214"
check "its client size" "$(size_and_state "$reveal")" "413x272 IsViewable"
check "its title" "$(title "$reveal")" "_NET_WM_NAME(UTF8_STRING) = \"$REVEAL\""
check "the window in front" "$(xprop -root _NET_CLIENT_LIST_STACKING | awk '{ print $NF }')" \
  "$reveal"
check "the warning window" "$(geometry "$warning" | cut -d' ' -f3)" IsUnMapped
at 34
shoot "$outer" reveal

# The second line of the text, "Вы клюнули на удочку программиста. Те-" (at 24,64, 371 × 22).
click_at "$reveal" $((24 + 185)) $((64 + 11))
end=$(deadline 2)
until [ "$(position "$outer")" == "305,214" ] || past "$end"; do sleep 0.02; done
check "frame position after the click" "$(position "$outer")" "305,214"
check "client size after the click" "$(size_and_state "$reveal")" "413x272 IsViewable"

# OK: 97 × 25 at 152,216; once the fanfare has played out.
at 35.8
click_at "$reveal" $((152 + 48)) $((216 + 12))
wait_exit 2
check "exit status" "$FW_STATUS" 0

# What the screenshots show: the dark window is all RGB 64,64,64; the others are painted.
range='%k %[fx:int(255*minima+0.5)] %[fx:int(255*maxima+0.5)]'
check "dark window's colours (count, darkest, lightest)" \
  "$(convert "$FW_OUT/dark.png" -format "$range" info:)" "1 64 64"
for name in warning reveal; do
  above "colours in the $name window" "$(convert "$FW_OUT/$name.png" -format %k info:)" 10
done

log "window events (s since the warning window's map):" \
  "$(timeline | awk '{ printf "%s %s %s; ", $1, $2, $6 }')"
finish
