#!/usr/bin/env bash
# The whole show on a sound server of its own, PulseAudio or PipeWire (serving the same protocol
# through pipewire-pulse), with what reaches its null sink recorded: each cue sounds at its moment
# and is its own file, told by its length and peak; a click on OK ends the program with status 0.
#   sound.sh ... pulseaudio|pipewire
source "$(dirname "$0")/lib.sh"
SERVER=$5
REVEAL="Поздравления!"

start_x
runtime=$E2E_TMP/runtime
home=$E2E_TMP/sound-home
mkdir -m 700 "$runtime"
mkdir -p "$home"
bus=unix:path=$runtime/bus
# The servers and their tools see only the private runtime directory, home and session bus.
server_env=(env XDG_RUNTIME_DIR="$runtime" HOME="$home" DBUS_SESSION_BUS_ADDRESS="$bus")

# await WHAT SECONDS COMMAND...: waits until COMMAND succeeds, or fails the test with the servers'
# logs.
await() {
  local what=$1 end log
  end=$(deadline "$2")
  shift 2
  until "$@" >/dev/null 2>&1; do
    if past "$end"; then
      for log in "$E2E_TMP"/{sound-server,parecord}.log; do
        [ -s "$log" ] && log "$(basename "$log"): $(tail -n 5 "$log")"
      done
      die "$what within $2 s"
    fi
    sleep 0.05
  done
}

spawn "$E2E_TMP/sound-server.log" "$(dirname "$0")/../tools/sound-server.sh" "$SERVER" "$runtime" \
  "$home"
await "no $SERVER with a null sink" 30 grep -qx ready "$E2E_TMP/sound-server.log"
log "$("${server_env[@]}" pactl info | grep -E '^Server (Name|Version)' | tr '\n' ' ')"

# The recording's first sample: as it first shows in the file, less what the file already holds.
spawn "$E2E_TMP/parecord.log" "${server_env[@]}" parecord --device=nul.monitor --raw \
  --format=s16le --rate=44100 --channels=2 --latency-msec=20 "$E2E_TMP/mix.raw"
recorder=${E2E_PIDS[-1]}
await "nothing recorded" 10 test -s "$E2E_TMP/mix.raw"
rec_t0=$(awk -v t="$EPOCHREALTIME" -v b="$(stat -c %s "$E2E_TMP/mix.raw")" \
  'BEGIN { printf "%.6f", t - b / (44100 * 4) }')

start_show XDG_RUNTIME_DIR="$runtime"
wait_event map "$REVEAL" 40
reveal=$EV_ID
# OK: 97 × 25 at 152,216; once the fanfare has played out.
at 35.8
click_at "$reveal" $((152 + 48)) $((216 + 12))
wait_exit 2
check "exit status" "$FW_STATUS" 0
sleep 0.3
kill -TERM "$recorder"
wait "$recorder" 2>/dev/null || true

# Cue times count from the warning window's map; each cue is told by its length (in samples, so
# unscaled) and peak, as its own file has them.
sound=$("$FW_ONSETS" "$E2E_TMP/mix.raw")
mapfile -t cues < <(awk -v o="$(awk -v r="$rec_t0" -v s="$FW_T0" 'BEGIN { print r - s }')" \
  '$1 == "onset" { printf "%.3f %s %s\n", $2 + o, $3, $4 }' <<<"$sound")
check "sounds in the recording" "${#cues[@]}" 3
sounds=$(dirname "$(dirname "$FW_BIN")")/share/fakewipe/d/My\ progects\ and\ video/Program/sounds
files=(floor3 expmedium2 50x50)
expected=(23 30 33)
for i in 0 1 2; do
  read -r onset long peak <<<"${cues[i]:-none none none}"
  read -r _ _ _ _ own_long own_peak <<<"$("$FW_ONSETS" "$sounds/${files[i]}.wav" | tr '\n' ' ')"
  near "cue $((i + 1)) at (s)" "$onset" "${expected[i]}" 0.5
  near "cue $((i + 1)) length (s, ${files[i]}.wav)" "$long" "$own_long" 0.1
  near "cue $((i + 1)) peak (${files[i]}.wav)" "$peak" "$own_peak" 0.03
done
if [ -s "$E2E_TMP/stderr" ]; then fail "the program wrote to stderr"; else pass "stderr is empty"; fi

log "recording: $(tr '\n' ' ' <<<"$sound")"
finish
