#!/usr/bin/env bash
# Builds the unit and in-process tests (whole shows on the virtual clock included) a second time
# with AddressSanitizer, UndefinedBehaviorSanitizer and LeakSanitizer into build-asan/ (or $1),
# and runs them. Any report fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-asan}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS="-O1" -DFW_SANITIZE=ON >/dev/null
tests=(fw_unit_tests fw_show_tests fw_text_tests fw_sound_core_tests fw_sound_tests fw_x11_tests
  fw_sandbox_tests)
cmake --build "$build" -j"$(nproc)" --target "${tests[@]}"

export ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:detect_stack_use_after_return=1:strict_init_order=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp:print_suppressions=0
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
pids=()
for t in "${tests[@]}"; do
  "$build/bin/$t" --gtest_brief=1 >"$logs/$t.log" 2>&1 &
  pids+=($!)
done
failed=0
for i in "${!tests[@]}"; do
  if wait "${pids[i]}"; then
    echo "sanitize: ${tests[i]} clean"
  else
    failed=1
    echo "sanitize: ${tests[i]} FAILED" >&2
    cat "$logs/${tests[i]}.log" >&2
  fi
done
exit "$failed"
