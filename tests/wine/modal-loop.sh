#!/usr/bin/env bash
# Windows' own loops do not stop the show: at 5 s the warning's move loop (its window menu's
# Move, in keyboard mode) or the task-bar entry's window menu is entered, at 20 s it is left with
# Escape; in between the thread is inside Windows' loop, not ours. The warning still hides at
# 30 s and every cue plays once, at its moment (recorded at a null sink).
#   modal-loop.sh ... move|menu
source "$(dirname "$0")/lib.sh"
WM_SYSCOMMAND=0x0112 SC_MOVE=0xF010 SC_KEYMENU=0xF100 WM_KEYDOWN=0x0100 VK_ESCAPE=0x1B
case "${WINE_ARGS[0]}" in
  move) who=$WARNING enter=("$SC_MOVE" 0) inside="menu 0 move 1" ;;
  menu) who=owner:$WARNING enter=("$SC_KEYMENU" 0x20) inside="menu 1 move 0" ;;
  *) die "no such loop: ${WINE_ARGS[0]}" ;;
esac

start_x --no-wm
start_sound_server pulseaudio
start_wine
start_recording
start_wine_show XDG_RUNTIME_DIR="$SOUND_RUNTIME"

at 5
probe post "$who" "$WM_SYSCOMMAND" "${enter[@]}" || die "cannot post to '$who'"
end=$(deadline 3)
until [ "$(probe loop "$WARNING")" == "$inside" ] || past "$end"; do sleep 0.05; done
check "Windows' loop entered (menu, move)" "$(probe loop "$WARNING")" "$inside"
at 20
check "still inside it at 20 s (menu, move)" "$(probe loop "$WARNING")" "$inside"
# A window menu opened from the keyboard takes two: one closes the menu, one leaves the menu mode.
for escapes in 1 2 3; do
  probe post "$who" "$WM_KEYDOWN" "$VK_ESCAPE" 0 || die "cannot post to '$who'"
  end=$(deadline 1)
  until [ "$(probe loop "$WARNING")" == "menu 0 move 0" ] || past "$end"; do sleep 0.05; done
  [ "$(probe loop "$WARNING")" == "menu 0 move 0" ] && break
done
log "left after $escapes Escape key presses"
check "Windows' loop left (menu, move)" "$(probe loop "$WARNING")" "menu 0 move 0"

wait_event unmap "$WARNING" 15
near "warning window hidden at (s)" "$EV_TIME" 30 0.2
wait_event map "$REVEAL" 5
near "congratulations window shown at (s)" "$EV_TIME" 33 0.2
at 35.8
click_client "$REVEAL" $((152 + 48)) $((216 + 12))
wait_exit 2
check "exit status" "$FW_STATUS" 0
stop_recording
check_cues "$(wine_sounds)"
finish
