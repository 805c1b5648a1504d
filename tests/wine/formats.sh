#!/usr/bin/env bash
# Sounds of every sample format the reader plays (8, 16, 24 and 32 bits, mono and stereo) at
# rates from 22.05 to 96 kHz, each long enough that its frames times the output's rate pass 2^32,
# play their full length in the 32-bit build: played one after another through waveOut
# (fw_waveout_cues) under Wine to a PulseAudio null sink and recorded, each is heard for as long
# as its file lasts, at a quarter of full scale.
#   formats.sh ... FW_WAVEOUT_CUES.EXE
source "$(dirname "$0")/lib.sh"
CUES=${WINE_ARGS[0]}

# wave FILE BITS CHANNELS RATE SECONDS: a sound of one level, a quarter of full scale.
wave() {
  perl -e '
    my ($bits, $channels, $rate, $seconds) = @ARGV;
    my $frames = int($rate * $seconds);
    my $block = $channels * $bits / 8;
    my $sample = $bits == 8 ? pack("C", 128 + 32) : pack("C*", (0) x ($bits / 8 - 2), 0x00, 0x20);
    my $data = $sample x ($channels * $frames);
    print "RIFF", pack("V", 36 + length $data), "WAVE", "fmt ",
      pack("VvvVVvv", 16, 1, $channels, $rate, $rate * $block, $block, $bits),
      "data", pack("V", length $data), $data;' "${@:2}" >"$1"
}

start_x --no-wm
start_sound_server pulseaudio
start_wine
formats=("8 1 22050 4.6" "8 2 48000 2.25" "16 1 44100 2.25" "16 2 48000 2.25" "24 1 96000 2.25"
  "24 2 44100 2.25" "32 1 88200 2.25" "32 2 96000 2.25")
cues=()
at_ms=500
for format in "${formats[@]}"; do
  read -r bits channels rate seconds <<<"$format"
  file=$E2E_TMP/$bits-bit-$channels-channel-$rate.wav
  # shellcheck disable=SC2086 # the format's four numbers
  wave "$file" $format
  cues+=("$(winepath -w "$file")@$at_ms")
  at_ms=$(awk -v a="$at_ms" -v s="$seconds" 'BEGIN { print a + int(s * 1000) + 1000 }')
done
start_recording
launch XDG_RUNTIME_DIR="$SOUND_RUNTIME" -- wine "$CUES" "${cues[@]}"
wait_exit 60
check "the cue player's exit status" "$FW_STATUS" 0
stop_recording
# Heard for: the run's length less any silence inside it, where the player fell behind.
mapfile -t heard < <("$FW_ONSETS" "$E2E_TMP/mix.raw" | awk '$1 == "onset" { print $3 - $5, $4 }')
check "sounds in the recording" "${#heard[@]}" "${#formats[@]}"
for i in "${!formats[@]}"; do
  read -r bits channels rate seconds <<<"${formats[i]}"
  read -r long peak <<<"${heard[i]:-none none}"
  near "$bits-bit, $channels channel(s), $rate Hz: heard for (s)" "$long" "$seconds" 0.05
  near "its level" "$peak" 0.25 0.01
done
finish
