#!/usr/bin/env bash
# A failure before any window of the program exists is shown in Windows' own message box, since a
# window program's stderr is seen by no one: run with no display, where no window can be made,
# the program calls MessageBoxW with the reason (as Wine's relay trace shows the call), and ends
# with status 1.
#   start-failure.sh FAKEWIPE.EXE TEMPLATE
set -uo pipefail
source "$(dirname "$0")/prefix.sh"
exe=$1
template=$2
run=$(mktemp -d "${TMPDIR:-/tmp}/fw-wine-start-failure.XXXXXX")
trap 'wine_end "$run/prefix"; rm -rf "$run"' EXIT
wine_copy "$template" "$run/prefix"
WINEPREFIX=$run/prefix HOME=$run DISPLAY='' WINEDEBUG=+relay timeout 60 wine "$exe" \
  >"$run/stdout" 2>"$run/trace"
status=$?
failed=0
if [ "$status" -eq 1 ]; then echo "ok: exit status 1"; else
  echo "FAIL: exit status $status, expected 1"
  failed=1
fi
box=$(grep -a -m1 'Call user32.MessageBoxW(' "$run/trace")
if grep -q 'L"Cannot show a window: ' <<<"$box"; then echo "ok: the reason in a message box"; else
  echo "FAIL: no message box with the reason; stderr: $(grep -av '^[0-9a-f]*:' "$run/trace")"
  failed=1
fi
exit "$failed"
