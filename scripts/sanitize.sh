#!/usr/bin/env bash
# Builds the unit and in-process tests (whole shows on the virtual clock included) a second time
# with AddressSanitizer, UndefinedBehaviorSanitizer and LeakSanitizer into build-asan/ (or $1),
# and the sound, playback and text tests, whose mixing and font lookups run on threads of their
# own, with ThreadSanitizer into build-tsan/ (or $2), and runs them. Any report fails the run. A
# test that cannot run under a sanitizer skips, and its reason is printed.
set -euo pipefail
cd "$(dirname "$0")/.."
asan=${1:-build-asan}
tsan=${2:-build-tsan}
cmake -S . -B "$asan" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS="-O1" -DFW_SANITIZE=ON >/dev/null
cmake -S . -B "$tsan" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS="-O1" -DFW_SANITIZE_THREAD=ON \
  >/dev/null
asan_tests=(fw_unit_tests fw_show_tests fw_text_tests fw_sound_core_tests fw_sound_tests fw_x11_tests
  fw_sandbox_tests)
tsan_tests=(fw_sound_core_tests fw_sound_tests fw_text_tests)
cmake --build "$asan" -j"$(nproc)" --target "${asan_tests[@]}"
cmake --build "$tsan" -j"$(nproc)" --target "${tsan_tests[@]}"

export ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:detect_stack_use_after_return=1:strict_init_order=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
# Quoted: the sanitizers' option parser would split a path with a space.
export LSAN_OPTIONS="suppressions='$PWD/scripts/lsan.supp':print_suppressions=0"
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
runs=()
pids=()
for t in "${asan_tests[@]}"; do runs+=("$asan/bin/$t"); done
for t in "${tsan_tests[@]}"; do runs+=("$tsan/bin/$t"); done
for i in "${!runs[@]}"; do
  "${runs[i]}" >"$logs/$i.log" 2>&1 &
  pids+=($!)
done
failed=0
for i in "${!runs[@]}"; do
  name="${runs[i]%%/*} $(basename "${runs[i]}")"
  if wait "${pids[i]}"; then
    echo "sanitize: $name clean"
    # GoogleTest prints "FILE:LINE: Skipped", the reason, then "[  SKIPPED ] TEST (N ms)".
    awk -v name="$name" 'next_is_reason { reason = $0; next_is_reason = 0 }
      /: Skipped$/ { next_is_reason = 1 }
      /^\[  SKIPPED \] .* \(/ && reason != "" { print "sanitize: " name "." $4 ": skipped: " reason; reason = "" }' \
      "$logs/$i.log"
  else
    failed=1
    echo "sanitize: $name FAILED" >&2
    cat "$logs/$i.log" >&2
  fi
done
exit "$failed"
