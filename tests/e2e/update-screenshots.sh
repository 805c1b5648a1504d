#!/usr/bin/env bash
# Copies the screenshots the end-to-end run left in a build directory into docs/screenshots/, for a
# person to look at and commit.
#   tests/e2e/update-screenshots.sh [BUILD_DIR]   (default: build)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build}
from=$build/e2e-screenshots
for name in warning dark reveal warning-2x; do
  [ -f "$from/$name.png" ] || {
    echo "no $from/$name.png: run 'ctest -R "e2e.show|e2e.density.192"' in $build first" >&2
    exit 1
  }
done
mkdir -p "$root/docs/screenshots"
for name in warning dark reveal warning-2x; do
  cp "$from/$name.png" "$root/docs/screenshots/$name.png"
  echo "docs/screenshots/$name.png"
done
