#!/usr/bin/env bash
# The whole show, its sound recorded: the windows change on time and in place, each cue sounds on
# time, a click on the second line moves the congratulations window, a click on OK ends it with 0.
# Screenshots of the three windows as they appear are left in the output directory.
source "$(dirname "$0")/lib.sh"
WARNING="Операционная система"
REVEAL="Поздравления!"

start_x
launch SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$E2E_TMP/mix.raw"
read -r shown warning _ _ <<<"$(wait_event map "$WARNING" 5)"
at 5
shoot "$warning" warning

read -r t _ _ _ <<<"$(wait_event unmap "$WARNING" 32)"
near "warning window hidden at (s)" "$t" 30 0.7
read -r t dark _ _ <<<"$(wait_event map "" 2)"
near "dark window shown at (s)" "$t" 30 0.7
check "dark window" "$(geometry "$dark")" "0,0 1024x750 IsViewable"
check "its frame" "$(geometry "$(frame "$dark")")" "0,0 1024x750 IsViewable"
at 31.5
shoot "$dark" dark

read -r t reveal _ _ <<<"$(wait_event map "$REVEAL" 5)"
near "congratulations window shown at (s)" "$t" 33 0.7
read -r t _ _ _ <<<"$(wait_event unmap "" 1)"
near "dark window hidden at (s)" "$t" 33 0.7
outer=$(frame "$reveal")
check "congratulations window's frame position" "$(geometry "$outer" | cut -d' ' -f1)" "318,214"
check "its client size" "$(geometry "$reveal" | cut -d' ' -f2-)" "413x272 IsViewable"
check "its title" "$(xprop -id "$reveal" _NET_WM_NAME)" "_NET_WM_NAME(UTF8_STRING) = \"$REVEAL\""
check "the window in front" "$(xprop -root _NET_CLIENT_LIST_STACKING | awk '{ print $NF }')" "$reveal"
check "the warning window" "$(geometry "$warning" | cut -d' ' -f3)" IsUnMapped
at 34
shoot "$outer" reveal

# The second line of the text, "Вы клюнули на удочку программиста. Те-" (at 24,64, 371 × 22).
read -r xy _ <<<"$(geometry "$reveal")"
click $((${xy%,*} + 24 + 185)) $((${xy#*,} + 64 + 11))
end=$(deadline 2)
until [ "$(geometry "$outer" | cut -d' ' -f1)" == "305,214" ] || past "$end"; do sleep 0.02; done
check "frame position after the click" "$(geometry "$outer" | cut -d' ' -f1)" "305,214"
check "client size after the click" "$(geometry "$reveal" | cut -d' ' -f2-)" "413x272 IsViewable"

# OK: 97 × 25 at 152,216.
read -r xy _ <<<"$(geometry "$reveal")"
click $((${xy%,*} + 152 + 48)) $((${xy#*,} + 216 + 12))
wait_exit 2
check "exit status" "$FW_STATUS" 0

# SDL's disk driver paces itself by whole milliseconds a buffer, so the recording runs at its own
# steady rate: map its positions to time by its length over the run (device opened at the launch,
# closed at the exit).
sound=$("$FW_ONSETS" "$E2E_TMP/mix.raw")
length=$(awk '$1 == "length" { print $2 }' <<<"$sound")
rate=$(awk -v l="$length" -v e="$FW_EXIT" 'BEGIN { printf "%.4f", l / e }')
near "recording's pace (recorded s per s)" "$rate" 1 0.1
mapfile -t onsets < <(awk -v r="$rate" '$1 == "onset" { printf "%.3f\n", $2 / r }' <<<"$sound")
check "sounds in the recording" "${#onsets[@]}" 3
expected=(23 30 33)
for i in 0 1 2; do
  near "cue $((i + 1)) at (s)" "${onsets[i]:-none}" "${expected[i]}" 0.5
done
log "recording: $(tr '\n' ' ' <<<"$sound")"
log "window events (s since launch): $(timeline | awk '{ printf "%s %s %s; ", $1, $2, $6 }')"
finish
