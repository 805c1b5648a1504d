#!/usr/bin/env bash
# The show on a high-density screen, scaled by the density the desktop publishes (Xft.dpi in the
# display's resources, set with xrdb): every window at its 96-dpi place and size mapped by
# T(v) = floor((v * dpi + 48) / 96) from the primary monitor's corner, clicks at mapped points
# hitting, the countdown repainting without seams, glyphs drawn at the device size rather than
# enlarged. Without the resource, or at 96, today's exact numbers. At 192 dpi the warning's
# screenshot goes to the output directory as warning-2x.png.
#   density.sh ... none|DPI SCREEN [SCALED_DPI]
# SCALED_DPI: the density the windows are drawn at where the scaled show would not fit the screen
# (DPI itself unless given).
# shellcheck disable=SC2119 # the harness's functions take arguments of their own
source "$(dirname "$0")/lib.sh"
REVEAL="Поздравления!"
PIXELS="$(dirname "$FW_WATCH")/fw_e2e_pixels"

dpi=${5:?no density}
export E2E_SCREEN="${6:?no screen}x24"
scaled=${7:-$dpi}
[ "$scaled" == none ] && scaled=96
[ "$scaled" -gt 96 ] || scaled=96
T() { echo $((($1 * scaled + 48) / 96)); }
at_scale() { echo "$(T "$1"),$(T "$2")"; }

start_x
if [ "$dpi" != none ]; then
  printf 'Xft.antialias:\t1\nXft.dpi:\t%s\n' "$dpi" | xrdb -nocpp -merge
  log "resources: $(xrdb -query | tr '\n' ';')"
fi
start_show
warning=$EV_ID
check "warning window" "$(geometry "$warning")" "$(at_scale 300 169) $(T 481)x$(T 372) IsViewable"

# Each layout pixel's cell is one colour in a picture drawn small and enlarged; the heading
# "Внимание!" (at 168,16, 135 x 31, shown on whole seconds) is not.
at 2.25
cells=$("$PIXELS" "$warning" "$(T 168)" "$(T 16)" $(($(T 303) - $(T 168))) $(($(T 47) - $(T 16))) |
  awk -v dpi="$scaled" -v x0="$(T 168)" -v y0="$(T 16)" -v w=$(($(T 303) - $(T 168))) '
    function cell(d) { return int((int((96 * d + 47) / dpi) * dpi + 48) / 96) }
    NR > 1 { i = NR - 2; x = x0 + i % w; y = y0 + int(i / w); p[x, y] = $0
      if ((cell(x), cell(y)) in p && p[cell(x), cell(y)] != $0) split_ = 1 }
    END { print split_ ? "split" : "whole" }')
check "heading's cells" "$cells" "$([ "$scaled" -gt 96 ] && echo split || echo whole)"
red="255 0 0" white="255 255 255"  # on a 24-bit screen
ink=$("$PIXELS" "$warning" "$(T 168)" "$(T 16)" $(($(T 303) - $(T 168))) $(($(T 47) - $(T 16))) |
  awk -v want="$red" 'NR > 1 && $0 == want { n++ } END { print n + 0 }')
above "red pixels in its heading" "$ink" $((300 * scaled * scaled / 96 / 96))

# The count "30".."0" at 192,96 between "системы осталось" (to 174) and "сек." (from 224): the
# line's band outside the count's cell stays the background through every repaint, also where a
# narrower count leaves what a wider one drew.
band() {
  "$PIXELS" "$warning" "$(T 174)" "$(T 96)" $(($(T 224) - $(T 174))) $(($(T 120) - $(T 96))) |
    awk -v white="$white" -v x0="$(T 174)" -v w=$(($(T 224) - $(T 174))) -v l="$(T 192)" \
      -v r="$1" 'NR > 1 { x = x0 + (NR - 2) % w; if ((x < l || x >= r) && $0 != white) n++ }
      END { print n + 0 }'
}
at 5.25
if [ "$dpi" == 192 ]; then shoot "$warning" warning-2x; fi
check "background beside the count 25" "$(band "$(T 216)")" 0
at 21.25
check "background beside the count 9" "$(band "$(T 204)")" 0

wait_event map "" 12
dark=$EV_ID
check "dark window" "$(geometry "$dark")" "$(at_scale 0 0) $(T 1024)x$(T 750) IsViewable"
# Filled to its last device pixel on the screen.
screen=${E2E_SCREEN%x*}
last="$((($(T 1024) < ${screen%x*} ? $(T 1024) : ${screen%x*}) - 1))"
last="$last $((($(T 750) < ${screen#*x} ? $(T 750) : ${screen#*x}) - 1))"
corner() { read -r x y <<<"$last" && "$PIXELS" "$dark" "$x" "$y" 1 1 | sed -n 2p; }
end=$(deadline 2)
until [ "$(corner)" == "64 64 64" ] || past "$end"; do sleep 0.05; done
check "dark window's last pixel on the screen ($last)" "$(corner)" "64 64 64"

wait_event map "$REVEAL" 5
reveal=$EV_ID
wait_frame "$reveal" "$(at_scale 318 214)" 1
check "congratulations window's visible frame" "$(visible_frame "$reveal")" "$(at_scale 318 214)"
check "its client size" "$(size_and_state "$reveal")" "$(T 413)x$(T 272) IsViewable"
# The second line of the text, "Вы клюнули на удочку программиста. Те-" (at 24,64, 371 × 22).
sleep 0.3
click_at "$reveal" "$(T $((24 + 185)))" "$(T $((64 + 11)))"
wait_frame "$reveal" "$(at_scale 305 214)" 2
check "visible frame after the click" "$(visible_frame "$reveal")" "$(at_scale 305 214)"
# OK: 97 × 25 at 152,216; its last device pixel row and column are still OK.
click_at "$reveal" $(($(T $((152 + 97))) - 1)) $(($(T $((216 + 25))) - 1))
wait_exit 2
check "exit status" "$FW_STATUS" 0
finish
