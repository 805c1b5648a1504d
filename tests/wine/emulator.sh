#!/usr/bin/env bash
# Runs a cross-built test program under Wine, for CTest and GoogleTest's discovery: in a copy of
# the template prefix of its own (made first if there is none yet), without a display, its
# wineserver ended and the copy removed afterwards. The exit status is the program's; a program
# still running after FW_WINE_TIMEOUT seconds (300) is killed and fails.
#   emulator.sh TEMPLATE PROGRAM.exe [ARG...]
set -uo pipefail
source "$(dirname "$0")/prefix.sh"
template=$1
shift

if [ ! -d "$template" ]; then
  mkdir -p "$(dirname "$template")"
  # One maker when several start at once; the others wait for it.
  flock "$template.lock" bash -c '[ -d "$1" ] || bash "$2" make "$1"' - "$template" \
    "$(dirname "$0")/prefix.sh" || exit 1
fi
run=$(mktemp -d "${TMPDIR:-/tmp}/fw-wine-run.XXXXXX")
prefix=$run/prefix
# Everything this run starts carries the mark, so that nothing of it outlives the run, even what
# Wine leaves behind (and which would keep CTest waiting on the test's output).
export FW_WINE_RUN=$run
end() {
  local p
  wine_end "$prefix"
  for p in $(grep -lzx "FW_WINE_RUN=$run" /proc/[0-9]*/environ 2>/dev/null); do
    p=${p#/proc/}
    p=${p%/environ}
    [ "$p" == "$$" ] || kill -KILL "$p" 2>/dev/null
  done
  rm -rf "$run"
}
trap end EXIT
trap 'exit 1' INT TERM
wine_copy "$template" "$prefix"
WINEPREFIX=$prefix DISPLAY='' HOME=$run timeout --kill-after=5 "${FW_WINE_TIMEOUT:-300}" wine "$@"
