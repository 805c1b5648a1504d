#!/usr/bin/env bash
# Unpacked deep in folders, so that the sounds' names pass 260 characters (MAX_PATH), the program
# still opens them: it starts and shows the warning, and Wine's file trace shows the three sounds
# opened under the long form of their names ("\\?\Z:\..."), which Windows does not cut at 260
# characters. (Wine itself has no such limit: the form of the name is what it can show.)
source "$(dirname "$0")/lib.sh"
start_x --no-wm
start_wine
deep=$E2E_TMP
for part in 1 2 3; do
  deep+=/an-unpacked-folder-with-a-long-name-as-some-zip-files-have-part-$part-of-three-parts
done
copy_program "$deep"
sound="Z:${deep//\//\\}\\${SOUNDS_SUBDIR//\//\\}\\floor3.wav"
above "the length of a sound's name" "${#sound}" 260
launch WINEDEBUG=+file -- wine "$deep/$(basename "$FW_BIN")"
wait_event map "$WARNING" 15
# Wine's trace cuts long names short: the program's opens of files in the deep folder, then, told
# by the flags it opens its sounds with (backup semantics, which a directory needs).
opens=$(grep -a 'trace:file:CreateFileW L".*attributes 0x2000080$' "$E2E_TMP/stderr" |
  grep -aF "part-1-of-three-parts" || true)
check "opens in the deep folder" "$(grep -c . <<<"$opens")" 3
check "opens there not under the long form" \
  "$(grep -avF 'CreateFileW L"\\\\?\\Z:' <<<"$opens" | cut -c1-200 || true)" ""
finish
