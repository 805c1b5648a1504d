#!/usr/bin/env bash
# Alt+Space on the congratulations window opens its window menu, as in any Windows program with a
# window menu; Escape closes it, and OK still ends the program with status 0. With no window
# manager, so that the keys reach Wine and not a window manager's bindings.
source "$(dirname "$0")/lib.sh"
start_x --no-wm
start_wine
start_wine_show
wait_event map "$REVEAL" 36
end=$(deadline 2)
until [ "$(probe front)" == "413x272 $REVEAL" ] || past "$end"; do sleep 0.05; done
check "the foreground window (Win32)" "$(probe front)" "413x272 $REVEAL"
xdotool key alt+space
end=$(deadline 2)
until [ "$(probe loop "$REVEAL")" == "menu 1 move 0" ] || past "$end"; do sleep 0.05; done
check "after Alt+Space: in its window menu (menu, move)" "$(probe loop "$REVEAL")" "menu 1 move 0"
for escapes in 1 2 3; do
  xdotool key Escape
  end=$(deadline 1)
  until [ "$(probe loop "$REVEAL")" == "menu 0 move 0" ] || past "$end"; do sleep 0.05; done
  [ "$(probe loop "$REVEAL")" == "menu 0 move 0" ] && break
done
check "after Escape (menu, move)" "$(probe loop "$REVEAL")" "menu 0 move 0"
log "left after $escapes Escape key presses"
# OK: 97 × 25 at 152,216.
click_client "$REVEAL" $((152 + 48)) $((216 + 12))
wait_exit 2
check "exit status" "$FW_STATUS" 0
finish
