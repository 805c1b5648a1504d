#!/usr/bin/env bash
# Builds the libFuzzer targets (fuzz/, -DFW_FUZZ=ON) with Debian's clang, AddressSanitizer and
# UndefinedBehaviorSanitizer into build-fuzz/ (or $2), and runs each for $1 seconds (default 30),
# side by side, from the committed seeds (the layout fuzzer also from the program's own layouts).
# Any crash, leak, hang (over 5 s an input) or allocation over 512 MiB fails the run; the input
# that did it is left in build-fuzz/artifacts/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
build=${2:-build-fuzz}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS=-O1 -DCMAKE_CXX_COMPILER=clang++-14 -DFW_FUZZ=ON \
  -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target fw_layout_fuzzer fw_wave_fuzzer fw_cache_fuzzer >/dev/null

# libFuzzer adds what it finds to its first corpus directory: a scratch copy, never the seeds.
rm -rf "$build/corpus" "$build/artifacts"
mkdir -p "$build/corpus/layout" "$build/corpus/wave" "$build/corpus/cache" "$build/artifacts"
cp fuzz/corpus/layout/* resources/*.layout "$build/corpus/layout/"
cp fuzz/corpus/wave/* "$build/corpus/wave/"
cp fuzz/corpus/cache/* "$build/corpus/cache/"
export ASAN_OPTIONS=detect_leaks=1:halt_on_error=1
# Quoted: the sanitizers' option parser would split a path with a space.
export LSAN_OPTIONS="suppressions='$PWD/scripts/lsan.supp':print_suppressions=0"
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
pids=()
for name in layout wave cache; do
  "$build/fuzz/fw_${name}_fuzzer" -max_total_time="$seconds" -rss_limit_mb=512 -malloc_limit_mb=512 \
    -timeout=5 -print_final_stats=1 -artifact_prefix="$build/artifacts/$name-" \
    "$build/corpus/$name" >"$build/$name.log" 2>&1 &
  pids+=($!)
done
failed=0
names=(layout wave cache)
for i in 0 1 2; do
  if wait "${pids[i]}"; then
    echo "fuzz: ${names[i]}: $(grep -a -m1 -o 'stat::number_of_executed_units: *[0-9]*' \
      "$build/${names[i]}.log" | grep -o '[0-9]*$') inputs, no failure"
  else
    failed=1
    echo "fuzz: ${names[i]} FAILED" >&2
    grep -v '^#' "$build/${names[i]}.log" | tail -60 >&2
  fi
done
exit "$failed"
