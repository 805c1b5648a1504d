#!/usr/bin/env bash
# The hand-overs keep the foreground: with no window manager and another Win32 program open (the
# probe's window, in front until the program starts), the foreground goes from the warning to the
# dark cover to the congratulations window and to no one else at any moment, and the
# congratulations window is the foreground window at 34 s. The other program logs every change of
# the foreground window, as Win32 reports it and as a poll every millisecond sees it.
source "$(dirname "$0")/lib.sh"
start_x --no-wm
start_wine
spawn "$E2E_TMP/front.log" wine "$WINE_PROBE" other
end=$(deadline 20)
until grep -q ' fw_wine_probe other$' "$E2E_TMP/front.log" || past "$end"; do sleep 0.05; done
grep -q ' fw_wine_probe other$' "$E2E_TMP/front.log" || die "the other program is not in front"
start_wine_show
wait_event map "$REVEAL" 36
at 34
check "the foreground window at 34 s (Win32)" "$(probe front)" "413x272 $REVEAL"
# From the warning's first time in front: the program's windows only.
strangers=$(awk -v warning="481x372 $WARNING" '
  { what = $0; sub(/^front [0-9]+ /, "", what) }
  what == warning { ours = 1 }
  ours && what != warning && what != "1024x750 " && what != "413x272 '"$REVEAL"'" { print }' \
  "$E2E_TMP/front.log")
check "foreground windows not of the program during the show" "$strangers" ""
log "foreground changes: $(sed 's/^front //' "$E2E_TMP/front.log" | paste -sd ';')"
finish
