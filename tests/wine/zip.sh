#!/usr/bin/env bash
# The zip as a user gets it: one folder with fakewipe.exe, its sounds and a README.txt beside it
# that Notepad shows in Russian and English (UTF-8 with its mark, CRLF lines) and that says to
# unpack the whole folder first; the executable in it stripped, without a time stamp, naming its
# debug information, which the debug zip holds.
#   zip.sh BUILD_DIR
set -euo pipefail
build=$1
tmp=$(mktemp -d "${TMPDIR:-/tmp}/fw-zip.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
failed=0
check() {
  if [ "$2" == "$3" ]; then echo "ok: $1 = $2"; else
    echo "FAIL: $1 is '$2', expected '$3'"
    failed=1
  fi
}
(cd "$build" && cpack -G ZIP -B "$tmp/package") >"$tmp/cpack.log" 2>&1 || { cat "$tmp/cpack.log"; exit 1; }
mkdir "$tmp/unpacked" "$tmp/debug"
(cd "$tmp/unpacked" && unzip -q "$tmp"/package/fakewipe-*-win32.zip)
folder=$(echo "$tmp"/unpacked/fakewipe-*-win32)
check "the zip's folder" "$(cd "$folder" && ls | tr '\n' ' ')" "README.txt d fakewipe.exe "
readme=$folder/README.txt
check "README.txt's first bytes (the UTF-8 mark)" "$(head -c 3 "$readme" | od -An -tx1 | tr -d ' ')" efbbbf
check "its lines without CR" "$(grep -vc $'\r$' "$readme" || true)" 0
for words in "Это безобидная шутка" "Сначала распакуйте весь архив" "This is a harmless joke" \
  "First unpack the whole zip" "How to end it" "Как закончить"; do
  check "README.txt says \"$words\"" "$(grep -c "$words" "$readme")" 1
done
sections=$(i686-w64-mingw32-objdump -h "$folder/fakewipe.exe")
check "debug information in the zip's executable" "$(grep -c '\.debug_' <<<"$sections" || true)" 0
check "its time stamp (none)" "$(i686-w64-mingw32-objdump -p "$folder/fakewipe.exe" |
  sed -n 's/^Time\/Date[[:space:]]*//p')" "Thu Jan  1 00:00:00 1970"
check "its debug link" "$(i686-w64-mingw32-objcopy --dump-section .gnu_debuglink=/dev/stdout \
  "$folder/fakewipe.exe" /dev/null | tr -d '\0' | head -c 18)" "fakewipe.exe.debug"
(cd "$tmp/debug" && unzip -q "$build"/fakewipe-*-win32-debug.zip)
above() { if [ "$2" -gt "$3" ]; then echo "ok: $1 = $2"; else echo "FAIL: $1 is $2"; failed=1; fi; }
above "debug sections in fakewipe.exe.debug" \
  "$(i686-w64-mingw32-objdump -h "$tmp/debug/fakewipe.exe.debug" | grep -c '\.debug_')" 3
exit "$failed"
