#!/usr/bin/env bash
# Sets everything up on a fresh Debian 12 machine, builds, and runs every test: unit, in-process,
# end-to-end and fault tests through CTest; the Windows build's unit, in-process and end-to-end
# tests under Wine; the unit and in-process tests again under sanitizers;
# the fuzzers for a bounded time; the Debian package's build, lint, install and removal; and the
# benchmark in its short mode, only to prove that it still works (it judges no speed).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh --tests
bash scripts/build.sh build -DBUILD_TESTING=ON
ctest --test-dir build --output-on-failure -j"$(nproc)" -LE 'e2e|fault'
# The real program under Xvfb: these mostly wait on real time, so run at least eight at once even
# on small machines, apart from the busy in-process tests above.
jobs=$(nproc)
[ "$jobs" -lt 8 ] && jobs=8
ctest --test-dir build --output-on-failure -j"$jobs" -L 'e2e|fault'
# The Windows build, cross-compiled with its tests, in a Wine prefix made afresh for this run; its
# end-to-end tests watch it with the Linux build's tools. The same split: the busy tests, then
# the real-time ones side by side.
rm -rf build-win32/wine
bash scripts/windows.sh build-win32 -DBUILD_TESTING=ON "-DFW_E2E_TOOLS=$PWD/build/tests/e2e" \
  "-DCMAKE_CROSSCOMPILING_EMULATOR=bash;$PWD/tests/wine/emulator.sh;$PWD/build-win32/wine/prefix"
ctest --test-dir build-win32 --output-on-failure --no-tests=error -j"$(nproc)" -LE e2e
ctest --test-dir build-win32 --output-on-failure --no-tests=error -j"$jobs" -L e2e
bash scripts/sanitize.sh build-asan
bash scripts/fuzz.sh 30 build-fuzz
bash scripts/package-check.sh build-pkg
bash bench/run.sh --short
# Reaching here means everything passed: every CTest test, plus the sanitizer, fuzzing, package
# and benchmark runs counted as one each.
total=$(ctest --test-dir build -N | sed -n 's/^Total Tests: //p')
windows=$(ctest --test-dir build-win32 -N | sed -n 's/^Total Tests: //p')
echo "fakewipe: $((total + windows + 4)) passed, 0 failed"
