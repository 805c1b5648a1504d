#!/usr/bin/env bash
# Two builds of one commit give the same executable, byte for byte: the build under test and a
# fresh one of the same sources in another folder (so that no folder name is in it either).
#   reproducible.sh SOURCE_DIR FAKEWIPE.EXE
set -euo pipefail
src=$1
exe=$2
tmp=$(mktemp -d "${TMPDIR:-/tmp}/fw-reproducible.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
cmake -S "$src" -B "$tmp/host" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF >"$tmp/log" 2>&1
cmake --build "$tmp/host" -j4 --target fw_host_tools >>"$tmp/log" 2>&1 || { cat "$tmp/log"; exit 1; }
cmake -S "$src" -B "$tmp/win" -DCMAKE_TOOLCHAIN_FILE="$src/cmake/mingw-i686.cmake" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF "-DFW_HOST_TOOLS=$tmp/host/HostTools.cmake" \
  >>"$tmp/log" 2>&1
cmake --build "$tmp/win" -j4 --target fakewipe >>"$tmp/log" 2>&1 || { cat "$tmp/log"; exit 1; }
if cmp "$exe" "$tmp/win/fakewipe.exe"; then
  echo "ok: the same $(stat -c %s "$exe") bytes"
else
  echo "FAIL: a second build differs: $(cmp -l "$exe" "$tmp/win/fakewipe.exe" | wc -l) bytes"
  exit 1
fi
