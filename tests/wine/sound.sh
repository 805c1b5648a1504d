#!/usr/bin/env bash
# The whole show of the Windows build under Wine on a PulseAudio server of its own, through Wine's
# PulseAudio driver, traced: each cue reaches the server's null sink at its moment and is its own
# file, told by its length and peak; OK ends the program with status 0; and the program wrote
# nothing and started nothing, on either side of Wine: Wine's own trace of the Windows side
# (WINEDEBUG=+pid,+file,+process, read by audit.awk: no file opened for writing or changed, no
# process started), strace of its Unix process (no file created, written, removed or renamed),
# and the whole registry, the same before and after (the wineserver may save it meanwhile: Wine's
# sound driver writes its device keys again at each start, unchanged).
# Wine's sound driver, inside the program's process, writes at its first sound ever: the client
# cookie of PulseAudio (~/.config/pulse/cookie) and the sound devices' registry keys. Windows
# has neither, so the set-up makes both before the audited run: a cookie, and one cue played by
# another program (fw_waveout_cues).
# First the audit is shown a program that writes a file and a registry value and starts another,
# and must find all three, on both sides: a trace it cannot read would otherwise pass anything.
#   sound.sh ... FW_WAVEOUT_CUES.EXE
source "$(dirname "$0")/lib.sh"
TRACE=WINEDEBUG=+pid,+file,+process
CUES=${WINE_ARGS[0]}

start_x
start_sound_server pulseaudio
start_wine

# The set-up's writes, before anything is audited.
mkdir -p "$HOME/.config/pulse"
head -c 256 /dev/urandom >"$HOME/.config/pulse/cookie"
launch XDG_RUNTIME_DIR="$SOUND_RUNTIME" -- wine "$CUES" \
  "$(winepath -w "$(wine_sounds)/floor3.wav")@0"
wait_exit 30
check "the set-up's cue player's exit status" "$FW_STATUS" 0
grep -q '^open ' "$E2E_TMP/stdout" ||
  fail "the set-up's cue found no sound device: $(cat "$E2E_TMP/stdout") $(grep -v '^ALSA lib' "$E2E_TMP/stderr" | tail -n 3)"
registry_state "$E2E_TMP/registry-0"

# The audit's own check.
mkdir -p "$E2E_TMP/written"
strace_server
launch "$TRACE" -- "${STRACE[@]}" wine "$WINE_MISBEHAVER" "Z:${E2E_TMP//\//\\}\\written"
wait_exit 20
check "the misbehaver's exit status" "$FW_STATUS" 0
findings=$(awk -f "$WINE_HERE/audit.awk" "$E2E_TMP/stderr")
for what in "opens for writing" "starts a process" "a process it started"; do
  if grep -q "^$what" <<<"$findings"; then pass "the audit sees that it $what"; else
    fail "the audit misses that the misbehaver $what: $findings"; fi
done
[ -f "$E2E_TMP/written/written.txt" ] || fail "the misbehaver wrote nothing"
unix_writes
if grep -q 'written/written\.txt' "$E2E_TMP/writes"; then pass "strace sees the file it writes"; else
  fail "strace misses the file the misbehaver writes (the server's trace:" \
    "$(tail -n 3 "$E2E_TMP/strace-server.log" | tr '\n' ' '))"
fi
registry_state "$E2E_TMP/registry-1"
if registry_changes "$E2E_TMP/registry-0" "$E2E_TMP/registry-1" | grep -q 'fakewipe-misbehaver'
then pass "the registry shows the value it writes"; else
  fail "the registry does not show the misbehaver's value"; fi

start_recording
strace_server
start_show XDG_RUNTIME_DIR="$SOUND_RUNTIME" "$TRACE" -- "${STRACE[@]}" wine "$FW_BIN"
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
unix_writes
check "what its Unix process wrote" "$(cat "$E2E_TMP/writes")" ""
registry_state "$E2E_TMP/registry-2"
check "what changed in the registry" "$(registry_changes "$E2E_TMP/registry-1" "$E2E_TMP/registry-2")" ""
log "the wineserver's saves of the registry meanwhile: $(server_saves | wc -l)"
if [ -s "$E2E_TMP/stderr" ]; then fail "the program wrote to stderr"; else pass "stderr is empty"; fi
finish
