#!/usr/bin/env bash
# wine_copy (prefix.sh) on a small stand-in for a prefix, without Wine: beside the template the DLLs
# are hard links; on another file system (a /tmp of its own) they are still there to read; either
# way what Wine may write is the copy's own. The template's path has a space and Cyrillic letters.
#   prefix-test.sh SCRATCH-DIR
set -euo pipefail
source "$(dirname "$0")/prefix.sh"
scratch=$1/prefix-test
rm -rf "$scratch"
template="$scratch/шаблон с пробелом"
dlls=drive_c/windows/system32
mkdir -p "$template/$dlls"
echo kernel >"$template/$dlls/kernel32.dll"
echo registry >"$template/system.reg"

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
# check PREFIX LINKS: a copy at PREFIX, whose DLL has LINKS names (2: a hard link; 1: not).
check() {
  local prefix=$1 links=$2
  wine_copy "$template" "$prefix" || { fail "wine_copy to $prefix failed"; return; }
  [ "$(cat "$prefix/$dlls/kernel32.dll")" == kernel ] || fail "$prefix: the DLL does not read back"
  [ "$(stat -c %h "$prefix/$dlls/kernel32.dll")" == "$links" ] ||
    fail "$prefix: the DLL has $(stat -c %h "$prefix/$dlls/kernel32.dll") names, not $links"
  echo changed >"$prefix/system.reg"
  [ "$(cat "$template/system.reg")" == registry ] || fail "$prefix: a write reached the template"
  echo registry >"$template/system.reg"
}

check "$scratch/копия beside" 2
other=
for dir in /dev/shm /tmp /run; do
  if [ -d "$dir" ] && [ -w "$dir" ] && [ "$(stat -c %d "$dir")" != "$(stat -c %d "$scratch")" ]; then
    other=$dir
    break
  fi
done
if [ -n "$other" ]; then
  away=$(mktemp -d "$other/fw-prefix-test.XXXXXX")
  check "$away/копия" 1
  rm -rf "$away"
fi
rm -rf "$scratch"
[ "$failures" -eq 0 ] || exit 1
if [ -z "$other" ]; then
  echo "skipped: no writable directory on another file system than $1 (tried /dev/shm, /tmp, /run)"
  exit 77
fi
echo "prefix copies: beside the template and on $other"
