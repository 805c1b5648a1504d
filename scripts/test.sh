#!/usr/bin/env bash
# Sets everything up on a fresh Debian 12 machine, builds, and runs every test: unit, in-process and
# end-to-end tests through CTest, then the Debian package's build, lint, install and removal.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh build
ctest --test-dir build --output-on-failure -j"$(nproc)"
bash scripts/package-check.sh build-pkg
