#!/usr/bin/env bash
# waveOut under Wine, through Wine's PulseAudio driver to a null sink, recorded, with the cue
# player (fw_waveout_cues) rather than the program: each cue arrives soon after it is started, as
# long and as loud as its own file, and the device is open only while cues sound and for its
# linger after (so it closes between two cues far apart and stays open for two close together);
# with no sound server, a cue is silent and the player ends as usual.
#   waveout.sh ... FW_WAVEOUT_CUES.EXE
source "$(dirname "$0")/lib.sh"
CUES=${WINE_ARGS[0]}

start_x --no-wm
start_sound_server pulseaudio
start_wine

# Far enough apart for the device to close between the first two (their gap is longer than the
# linger), close enough for the last two to share it; each preceded by silence, so each is a run
# of its own in the recording.
files=(floor3 expmedium2 50x50)
starts=(0 3000 5800)
cues=()
for i in 0 1 2; do cues+=("$(winepath -w "$(wine_sounds)/${files[i]}.wav")@${starts[i]}"); done
start_recording
launch XDG_RUNTIME_DIR="$SOUND_RUNTIME" -- wine "$CUES" "${cues[@]}"
wait_exit 30
check "the cue player's exit status" "$FW_STATUS" 0
stop_recording
tr -d '\r' <"$E2E_TMP/stdout" >"$E2E_TMP/events"
log "device: $(tr '\n' ' ' <"$E2E_TMP/events")"

sound=$("$FW_ONSETS" "$E2E_TMP/mix.raw")
mapfile -t runs < <(awk -v r="$REC_T0" '$1 == "onset" { printf "%.6f %s %s %s\n", $2 + r, $3, $4, $5 }' \
  <<<"$sound")
check "sounds in the recording" "${#runs[@]}" 3
for i in 0 1 2; do
  read -r onset long peak gaps <<<"${runs[i]:-0 0 0 0}"
  played=$(awk -v i="$i" '$1 == "play" && $2 == i { print $3 }' "$E2E_TMP/events")
  # The recording's start is known to a few tens of ms, so a lag may even look negative.
  near "cue $((i + 1)) onset after play (s)" "$(awk -v o="$onset" -v p="$played" \
    'BEGIN { printf "%.3f", o - p }')" 0.1 0.2
  check_cue_sound $((i + 1)) "$long" "$peak" "$gaps" "$(wine_sounds)/${files[i]}.wav"
done
log "recording: $(tr '\n' ' ' <<<"$sound")"
check "the device's opens" "$(grep -c '^open ' "$E2E_TMP/events")" 2
check "the device's closes" "$(grep -c '^closed ' "$E2E_TMP/events")" 2
# The first close comes between the first two cues.
if awk '$1 == "closed" && !c { c = $2 } $1 == "play" && $2 == 1 { p = $3 }
        END { exit !(c && c < p) }' "$E2E_TMP/events"; then
  pass "closed between the first two cues"
else
  fail "not closed between the first two cues"
fi
grep -qx "done" "$E2E_TMP/events" && pass "ended in time" || fail "did not end"

# With no sound server to reach (and no sound card), a cue is silent and nothing else changes.
launch -- wine "$CUES" "${cues[0]}"
wait_exit 30
check "without a sound server, the cue player's exit status" "$FW_STATUS" 0
if grep -q '^no device' "$E2E_TMP/stdout" && grep -q '^done' "$E2E_TMP/stdout"; then
  pass "without a sound server the cue is silent"
else
  fail "without a sound server: $(tr '\n' ' ' <"$E2E_TMP/stdout")"
fi
finish
