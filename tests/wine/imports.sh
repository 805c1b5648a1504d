#!/usr/bin/env bash
# The executable runs on any Windows from 7 on as it is: a 32-bit (PE32, i386) window program (GUI
# subsystem, no console) that imports only DLLs every Windows has, none of the compiler's own
# (libstdc++, libgcc, winpthreads are linked in), and not winmm.dll, which it loads itself.
#   imports.sh FAKEWIPE.EXE OBJDUMP
set -euo pipefail
exe=$1
objdump=$2
# Windows' own DLLs that the program or its static runtime may use.
allowed="advapi32.dll comctl32.dll gdi32.dll kernel32.dll msvcrt.dll ole32.dll oleaut32.dll
  shell32.dll user32.dll uxtheme.dll version.dll"
failed=0
fail() {
  echo "FAIL: $*" >&2
  failed=1
}

headers=$("$objdump" -p "$exe")
grep -q 'file format pei-i386' <<<"$headers" || fail "not a 32-bit i386 PE file"
grep -Eq '^Magic[[:space:]]+010b' <<<"$headers" || fail "not PE32 (magic 010b)"
grep -Eq '^Subsystem[[:space:]]+00000002' <<<"$headers" || fail "not the Windows GUI subsystem"
# Windows 7 (6.1) and later, as the README says: an older Windows refuses it with its own
# message. Terminal-server aware, and no time stamp (two builds of one commit are the same bytes).
for field in MajorOSystemVersion:6 MinorOSystemVersion:1 MajorSubsystemVersion:6 \
  MinorSubsystemVersion:1; do
  grep -Eq "^${field%:*}[[:space:]]+${field#*:}\$" <<<"$headers" ||
    fail "${field%:*} is not ${field#*:}: $(grep "^${field%:*}" <<<"$headers")"
done
grep -q 'TERMINAL_SERVICE_AWARE' <<<"$headers" || fail "not terminal-server aware"
grep -Eq '^Time/Date[[:space:]]+Thu Jan  1 00:00:00 1970' <<<"$headers" ||
  fail "it has a time stamp: $(grep '^Time/Date' <<<"$headers")"
readme=$(dirname "$0")/../../README.md
grep -q 'Windows 7 (6\.1) and later' "$readme" || fail "the README does not say Windows 7 (6.1) and later"
mapfile -t dlls < <(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$headers")
[ ${#dlls[@]} -gt 0 ] || fail "no imports found"
for dll in "${dlls[@]}"; do
  if [ "${dll,,}" == winmm.dll ]; then
    fail "imports $dll, which Windows would look for beside the executable first"
  elif grep -qw -- "${dll,,}" <<<"$allowed"; then echo "ok: imports $dll"; else
    fail "imports $dll, which is not one of Windows' own DLLs"; fi
done
[ "$failed" -eq 0 ] || exit 1
echo "imports: ${dlls[*]}; $(stat -c %s "$exe") bytes"
