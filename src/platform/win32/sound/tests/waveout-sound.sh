#!/usr/bin/env bash
# waveOut under Wine, through Wine's PulseAudio driver to a private server's null sink, recorded:
# each cue arrives soon after it is started, as long and as loud as its own file, and the device
# is open only while cues sound (and its linger after); with no server, a cue is silent.
#   waveout-sound.sh CUES_EXE ONSETS SOUNDS_DIR
# CUES_EXE is the cross-built fw_waveout_cues.exe, ONSETS the Linux build's fw_e2e_onsets.
set -euo pipefail
export LC_ALL=C.UTF-8

CUES=$1
ONSETS=$2
SOUNDS=$3
TMP=$(mktemp -d "${TMPDIR:-/tmp}/fw-waveout.XXXXXX")
runtime=$TMP/runtime
mkdir -m 700 "$runtime"
mkdir -p "$TMP/home"
export XDG_RUNTIME_DIR=$runtime HOME=$TMP/home WINEPREFIX=$TMP/prefix WINEARCH=win32 WINEDEBUG=-all
unset PULSE_SERVER PULSE_COOKIE
PIDS=()
FAILED=0

log() { printf '[waveout-sound] %s\n' "$*" >&2; }
pass() { log "ok: $*"; }
fail() {
  log "FAIL: $*"
  FAILED=1
}
cleanup() {
  local i
  for ((i = ${#PIDS[@]} - 1; i >= 0; i--)); do kill -TERM "${PIDS[i]}" 2>/dev/null || true; done
  wait "${PIDS[@]}" 2>/dev/null || true
  if [ -d "$WINEPREFIX" ]; then wineserver -k 2>/dev/null || true; fi
  rm -rf "$TMP"
}
trap cleanup EXIT

# await WHAT SECONDS COMMAND...: until COMMAND succeeds, or the test fails.
await() {
  local what=$1 seconds=$2 end
  end=$(awk -v t="$EPOCHREALTIME" -v s="$seconds" 'BEGIN { printf "%.3f", t + s }')
  shift 2
  until "$@" >/dev/null 2>&1; do
    if awk -v t="$EPOCHREALTIME" -v e="$end" 'BEGIN { exit !(t > e) }'; then
      log "FAIL: $what within $seconds s"
      tail -n 5 "$TMP"/*.log >&2 || true
      exit 1
    fi
    sleep 0.05
  done
}
# near WHAT GOT WANT TOLERANCE
near() {
  if awk -v g="$2" -v w="$3" -v t="$4" 'BEGIN { d = g - w; exit !(d <= t && -d <= t) }'; then
    pass "$1: $2 (want $3 ± $4)"
  else
    fail "$1: $2, want $3 ± $4"
  fi
}

pulseaudio -n --daemonize=no --exit-idle-time=-1 --load="module-null-sink sink_name=nul" \
  --load=module-native-protocol-unix >"$TMP/pulseaudio.log" 2>&1 &
PIDS+=($!)
await "no null sink" 10 bash -c 'pactl list short sinks | grep -qw nul'

wineboot -i >"$TMP/wineboot.log" 2>&1
wineserver -w

# The recording's first sample: as it first shows in the file, less what the file already holds.
parecord --device=nul.monitor --raw --format=s16le --rate=44100 --channels=2 --latency-msec=20 \
  "$TMP/mix.raw" >"$TMP/parecord.log" 2>&1 &
PIDS+=($!)
recorder=$!
await "nothing recorded" 10 test -s "$TMP/mix.raw"
rec_t0=$(awk -v t="$EPOCHREALTIME" -v b="$(stat -c %s "$TMP/mix.raw")" \
  'BEGIN { printf "%.6f", t - b / (44100 * 4) }')

# Far enough apart for the device to close between the first two (their gap is longer than the
# linger), close enough for the last two to share it; each preceded by silence, so each is a run
# of its own in the recording.
files=(floor3 expmedium2 50x50)
starts=(0 3000 5800)
args=()
for i in 0 1 2; do args+=("$(winepath -w "$SOUNDS/${files[i]}.wav")@${starts[i]}"); done
timeout 60 wine "$CUES" "${args[@]}" >"$TMP/cues.log" 2>"$TMP/cues.err" ||
  { log "FAIL: fw_waveout_cues: $(cat "$TMP/cues.err")"; exit 1; }
sleep 0.3
kill -TERM "$recorder"
wait "$recorder" 2>/dev/null || true
tr -d '\r' <"$TMP/cues.log" >"$TMP/events"
log "device: $(tr '\n' ' ' <"$TMP/events")"

sound=$("$ONSETS" "$TMP/mix.raw")
mapfile -t runs < <(awk -v r="$rec_t0" '$1 == "onset" { printf "%.6f %s %s\n", $2 + r, $3, $4 }' \
  <<<"$sound")
[ "${#runs[@]}" -eq 3 ] && pass "three sounds recorded" || fail "${#runs[@]} sounds recorded, want 3"
for i in 0 1 2; do
  read -r onset long peak <<<"${runs[i]:-0 0 0}"
  played=$(awk -v i="$i" '$1 == "play" && $2 == i { print $3 }' "$TMP/events")
  read -r _ _ _ _ own_long own_peak <<<"$("$ONSETS" "$SOUNDS/${files[i]}.wav" | tr '\n' ' ')"
  lag=$(awk -v o="$onset" -v p="$played" 'BEGIN { printf "%.3f", o - p }')
  # The recording's start is known to a few tens of ms, so a lag may even look negative.
  near "cue $((i + 1)) onset after play (s)" "$lag" 0.1 0.2
  near "cue $((i + 1)) length (s, ${files[i]}.wav)" "$long" "$own_long" 0.1
  near "cue $((i + 1)) peak (${files[i]}.wav)" "$peak" "$own_peak" 0.03
done
opens=$(grep -c '^open ' "$TMP/events" || true)
closes=$(grep -c '^closed ' "$TMP/events" || true)
[ "$opens" -eq 2 ] && [ "$closes" -eq 2 ] && pass "the device opened and closed twice" ||
  fail "the device opened $opens and closed $closes times, want 2 and 2"
# The first close comes between the first two cues.
awk '$1 == "closed" && !c { c = $2 } $1 == "play" && $2 == 1 { p = $3 }
     END { exit !(c && c < p) }' "$TMP/events" &&
  pass "closed between the cues" || fail "not closed between the first two cues"
grep -qx "done" "$TMP/events" && pass "ended in time" || fail "did not end"
log "recording: $(tr '\n' ' ' <<<"$sound")"

# With no sound server to reach (and no sound card), a cue is silent and nothing else changes.
mkdir -m 700 "$TMP/no-server"
XDG_RUNTIME_DIR=$TMP/no-server timeout 60 wine "$CUES" "${args[0]}" >"$TMP/silent.log" 2>&1 ||
  fail "without a device, fw_waveout_cues failed: $(tail -n 3 "$TMP/silent.log")"
grep -q '^no device' "$TMP/silent.log" && grep -q '^done' "$TMP/silent.log" &&
  pass "without a device the cue is silent" || fail "without a device: $(tr '\n' ' ' <"$TMP/silent.log")"
exit "$FAILED"
