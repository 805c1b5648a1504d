#!/usr/bin/env bash
# Sets everything up on a fresh Debian 12 machine, builds, and runs every test: unit, in-process,
# end-to-end and fault tests through CTest; the unit and in-process tests again under sanitizers;
# the fuzzers for a bounded time; the Debian package's build, lint, install and removal.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh build
# The end-to-end tests mostly wait on real time, so run at least eight at once even on small machines.
jobs=$(nproc)
[ "$jobs" -lt 8 ] && jobs=8
ctest --test-dir build --output-on-failure -j"$jobs"
bash scripts/sanitize.sh build-asan
bash scripts/fuzz.sh 30 build-fuzz
bash scripts/package-check.sh build-pkg
