#!/usr/bin/env bash
# A sound file missing or not a wave file, in a copy of the built program's folder: the program
# shows an error box that names the file and none of its windows, and ends with status 1 once the
# box is dismissed: by Enter under openbox, by Escape with no window manager.
#   bad-sound.sh ... FILE missing|damaged enter|escape
source "$(dirname "$0")/lib.sh"
FILE=${WINE_ARGS[0]}
FAULT=${WINE_ARGS[1]}
DISMISS_BY=${WINE_ARGS[2]}

folder=$E2E_TMP/folder
copy_program "$folder"
sound=$(find "$folder" -name "$FILE")
[ -f "$sound" ] || die "no $FILE in the program's folder"
case "$FAULT" in
  missing) rm "$sound" ;;
  damaged) printf 'RIFF\4\0\0\0WAVE' >"$sound" ;;
  *) die "no such fault: $FAULT" ;;
esac
case "$DISMISS_BY" in
  enter) start_x ;;
  escape) start_x --no-wm ;;
  *) die "no such key: $DISMISS_BY" ;;
esac
start_wine
launch -- wine "$folder/$(basename "$FW_BIN")"
end=$(deadline 15)
until box=$(probe box) || past "$end"; do sleep 0.1; done
[ -n "$box" ] || die "no error box within 15 s"
log "the box: $(tr '\n' ' ' <<<"$box")"
# Windows' name of the file: the folder as Wine maps it (drive Z: is the root), then its own path.
name=$(sed 's|/|\\|g' <<<"Z:${sound}")
name=${name#Z:\\}
if grep -qiF "$name" <<<"$box"; then pass "the box names $FILE"; else
  fail "the box does not name $name"; fi
box_title=$(sed -n 's/^title //p' <<<"$box")
check "the foreground window (Win32)" "$(probe front | cut -d" " -f2-)" "$box_title"
case "$DISMISS_BY" in
  enter) xdotool key Return ;;
  escape) xdotool key Escape ;;
esac
wait_exit 3
check "exit status" "$FW_STATUS" 1
check "windows ever mapped" "$(mapped_titles)" "\"$box_title\""
finish
