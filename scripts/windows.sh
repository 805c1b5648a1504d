#!/usr/bin/env bash
# Cross-builds fakewipe for 32-bit Windows into build-win32/ (or $1): fakewipe.exe, the zip
# that carries it with its sounds, and the zip of its debug information. Further arguments go to
# the cross build's CMake (for example -DBUILD_TESTING=ON). The build-time tools (the sounds, the
# icon) run here, so they are built natively first, in <build>/host, and the cross build imports
# them.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-win32}
shift || true
host=$build/host
mkdir -p "$build"
cmake -S . -B "$host" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF >/dev/null
cmake --build "$host" -j"$(nproc)" --target fw_host_tools >"$build/host-build.log" 2>&1 ||
  { cat "$build/host-build.log"; exit 1; }
cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DBUILD_TESTING=OFF "-DFW_HOST_TOOLS=$(cd "$host" && pwd)/HostTools.cmake" "$@" >/dev/null
cmake --build "$build" -j"$(nproc)"
(cd "$build" && cpack -G ZIP >/dev/null)
ls "$build"/fakewipe.exe "$build"/fakewipe-*-win32.zip "$build"/fakewipe-*-win32-debug.zip
