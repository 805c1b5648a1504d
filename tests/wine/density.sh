#!/usr/bin/env bash
# The Windows build on a high-density screen under Wine, with openbox: the prefix's density
# (LogPixels), which Wine gives each window of a program that declares itself aware of it, scales
# every window's Win32 rectangles by T(v) = floor((v * dpi + 48) / 96): the warning at
# T(300),T(169), the dark cover T(1024) x T(750), the congratulations window's outer corner at
# T(318),T(214), and at T(305),T(214) after a click on its second line at its mapped point.
#   density.sh ... DPI
# shellcheck disable=SC2119 # the harness's functions take arguments of their own
source "$(dirname "$0")/lib.sh"
dpi=${WINE_ARGS[0]}
T() { echo $((($1 * dpi + 48) / 96)); }
at_scale() { echo "$(T "$1"),$(T "$2")"; }

E2E_SCREEN=3840x2160x24 start_x
start_wine
timeout 30 wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f \
  >"$E2E_TMP/reg.log" 2>&1 || die "wine reg add failed: $(cat "$E2E_TMP/reg.log")"
start_wine_show
warning=$EV_ID
check "warning window (Win32 outer, client)" "$(win_outer "$WARNING") $(win_client "$WARNING")" \
  "$(at_scale 300 169) $(T 481)x$(T 372) $(at_scale 300 169) $(T 481)x$(T 372)"
check "warning window (X)" "$(geometry "$warning")" \
  "$(at_scale 300 169) $(T 481)x$(T 372) IsViewable"

wait_event map "" 32
dark=$EV_ID
check "dark window (X)" "$(geometry "$dark")" "0,0 $(T 1024)x$(T 750) IsViewable"

wait_event map "$REVEAL" 5
reveal=$EV_ID
wait_win_outer "$REVEAL" "$(at_scale 318 214)" 1
check "congratulations window's outer corner (Win32)" "$(win_outer "$REVEAL" | cut -d' ' -f1)" \
  "$(at_scale 318 214)"
check "its client size (Win32)" "$(win_client "$REVEAL" | cut -d' ' -f2)" "$(T 413)x$(T 272)"
expect_same_place "$reveal" "$REVEAL"

# The second line of the text, "Вы клюнули на удочку программиста. Те-" (at 24,64, 371 × 22).
sleep 0.3
click_client "$REVEAL" "$(T $((24 + 185)))" "$(T $((64 + 11)))"
wait_win_outer "$REVEAL" "$(at_scale 305 214)" 2
check "outer corner after the click (Win32)" "$(win_outer "$REVEAL" | cut -d' ' -f1)" \
  "$(at_scale 305 214)"

# OK: 97 × 25 at 152,216.
click_client "$REVEAL" "$(T $((152 + 48)))" "$(T $((216 + 12)))"
wait_exit 2
check "exit status" "$FW_STATUS" 0
finish
