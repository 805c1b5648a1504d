#!/usr/bin/env bash
# The whole show of the Windows build under Wine on a PulseAudio server of its own, through Wine's
# PulseAudio driver, traced (Wine's file and process trace, WINEDEBUG=+pid,+file,+process):
# each cue reaches the server's null sink at its moment and is its own file, told by its length and
# peak; OK ends the program with status 0; and the program opened no file for writing, changed
# none and started no process (audit.awk). First the audit is shown a program that writes a file
# and starts another, and must find both: a trace it cannot read would otherwise pass anything.
source "$(dirname "$0")/lib.sh"
TRACE=WINEDEBUG=+pid,+file,+process

start_x
start_sound_server pulseaudio
start_wine

# The audit's own check.
mkdir -p "$E2E_TMP/written"
launch "$TRACE" -- wine "$WINE_MISBEHAVER" "Z:${E2E_TMP//\//\\}\\written"
wait_exit 20
check "the misbehaver's exit status" "$FW_STATUS" 0
findings=$(awk -f "$WINE_HERE/audit.awk" "$E2E_TMP/stderr")
for what in "opens for writing" "starts a process" "a process it started"; do
  if grep -q "^$what" <<<"$findings"; then pass "the audit sees that it $what"; else
    fail "the audit misses that the misbehaver $what: $findings"; fi
done
[ -f "$E2E_TMP/written/written.txt" ] || fail "the misbehaver wrote nothing"

start_recording
start_wine_show XDG_RUNTIME_DIR="$SOUND_RUNTIME" "$TRACE"
wait_event map "$REVEAL" 40
reveal=$EV_ID
# OK: 97 × 25 at 152,216; once the fanfare has played out.
at 35.8
click_client "$REVEAL" $((152 + 48)) $((216 + 12))
wait_exit 2
check "exit status" "$FW_STATUS" 0
stop_recording
mv "$E2E_TMP/stderr" "$E2E_TMP/trace"
grep -Ev '^[0-9a-f]+:[0-9a-f]+:(trace|warn|err|fixme):' "$E2E_TMP/trace" >"$E2E_TMP/stderr" || true

check_cues "$(wine_sounds)"
findings=$(awk -f "$WINE_HERE/audit.awk" "$E2E_TMP/trace")
if [ -z "$findings" ]; then
  pass "no file opened for writing, none changed, no process started" \
    "($(grep -c ':trace:file:NtCreateFile handle=' "$E2E_TMP/trace") opens traced)"
else
  fail "it writes or starts something:"$'\n'"$findings"
fi
if [ -s "$E2E_TMP/stderr" ]; then fail "the program wrote to stderr"; else pass "stderr is empty"; fi
finish
