#!/usr/bin/env bash
# The one test command. Sets everything up on a fresh Debian 12 machine (unless --no-setup), then
# runs the stages given, or all of them in order, going on past a failing stage, and ends with a
# summary of every stage and the line "N passed, M failed". Exits non-zero if anything failed.
set -uo pipefail
cd "$(dirname "$0")/.." || exit 2

all_stages=(check e2e fault windows sanitize fuzz package bench)
usage() {
  cat <<'EOF'
usage: scripts/test.sh [--no-setup] [STAGE...]

  --no-setup  do not install the Debian packages first (scripts/setup.sh --tests)

Stages, run in this order (all of them when none is given):
  check     format check, shellcheck, the build with warnings as errors (build/), and the unit
            and in-process tests (ctest -L 'unit|show'); "unit" is another name for it
  e2e       the real program under Xvfb, window managers and Wayland sessions (ctest -L e2e)
  fault     the real program in hostile conditions (ctest -L fault)
  windows   the Windows build (build-win32/) and its tests under Wine, in a prefix made afresh
  sanitize  unit and in-process tests under ASan, UBSan and LSan, and the sound tests under TSan
  fuzz      the fuzzers, 30 s each
  package   the Debian package built, linted, installed, run and removed
  bench     the benchmark in its short mode, only to prove that it works
EOF
}

setup=1
stages=()
for arg in "$@"; do
  case $arg in
    -h | --help) usage; exit 0 ;;
    --no-setup) setup=0 ;;
    unit) stages+=(check) ;;
    *)
      if [[ " ${all_stages[*]} " != *" $arg "* ]]; then
        echo "scripts/test.sh: no stage '$arg'" >&2
        usage >&2
        exit 2
      fi
      stages+=("$arg")
      ;;
  esac
done
[ ${#stages[@]} -eq 0 ] && stages=("${all_stages[@]}")

jobs=$(nproc)
# The real-time tests mostly wait: at least eight at once even on small machines.
rt_jobs=$jobs
[ "$rt_jobs" -lt 8 ] && rt_jobs=8
results=$(mktemp -d)
trap 'rm -rf "$results"' EXIT

# count PASSED FAILED SKIPPED: adds to the running stage's tallies.
count() { echo "$1 $2 $3" >>"$results/$stage.counts"; }

# step NAME COMMAND...: one check that passes or fails as its command does.
step() {
  local name=$1
  shift
  echo "== $stage: $name"
  if "$@"; then
    count 1 0 0
  else
    count 0 1 0
    echo "== $stage: $name FAILED" >&2
    return 1
  fi
}

# tests NAME TREE CTEST-ARGS...: a CTest run, each of its tests counted; skips keep their reasons.
tests() {
  local name=$1 tree=$2 report=$results/$stage-$1.xml
  shift 2
  echo "== $stage: $name"
  ctest --test-dir "$tree" --output-on-failure --no-tests=error --output-junit "$report" "$@"
  local status=$?
  if [ ! -s "$report" ]; then
    count 0 1 0
    return 1
  fi
  local counts
  counts=$(awk -f scripts/junit-summary.awk "$report")
  read -r p f s <<<"$(head -n1 <<<"$counts")"
  # A failure CTest reports beyond its tests (a discovery that failed) still fails the run.
  [ "$status" -ne 0 ] && [ "$f" -eq 0 ] && f=1
  count "$p" "$f" "$s"
  tail -n +2 <<<"$counts" | sed "s/^/$stage: /" >>"$results/skips"
  [ "$f" -eq 0 ]
}

build_linux() {
  step build bash scripts/build.sh build -DBUILD_TESTING=ON -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
}
# The Linux tree is built by check; a stage run alone builds what it needs (at once if built).
need_linux() {
  [ -s "$results/built" ] && return 0
  build_linux && echo yes >"$results/built"
}

# The sources as checked out (a tarball has no git): everything outside the build trees.
sources() {
  find bench fuzz scripts src tests tools -type f \( "$@" \) -print0
}
format_check() {
  sources -name '*.cpp' -o -name '*.h' | xargs -0 clang-format --dry-run -Werror
}
# Variables a sourced library sets are used by the scripts that source it: SC2034 would flag them.
shell_check() {
  sources -name '*.sh' -o -path tests/tools/start-xvfb | xargs -0 shellcheck -S warning -e SC2034
}

stage_check() {
  local ok=0
  step format format_check || ok=1
  step shellcheck shell_check || ok=1
  need_linux || return 1
  tests unit build -j"$jobs" -L 'unit|show' || ok=1
  return $ok
}
stage_e2e() {
  need_linux && tests e2e build -j"$rt_jobs" -L e2e
}
stage_fault() {
  need_linux && tests fault build -j"$rt_jobs" -L fault
}
stage_windows() {
  need_linux || return 1
  # Its end-to-end tests watch the program with the Linux build's tools.
  rm -rf build-win32/wine
  step build bash scripts/windows.sh build-win32 -DBUILD_TESTING=ON \
    "-DFW_E2E_TOOLS=$PWD/build/tests/e2e" \
    "-DCMAKE_CROSSCOMPILING_EMULATOR=bash;$PWD/tests/wine/emulator.sh;$PWD/build-win32/wine/prefix" ||
    return 1
  local ok=0
  tests unit build-win32 -j"$jobs" -LE e2e || ok=1
  tests e2e build-win32 -j"$rt_jobs" -L e2e || ok=1
  return $ok
}
stage_sanitize() {
  local ok=0
  step sanitizers bash scripts/sanitize.sh build-asan build-tsan | tee "$results/sanitize.log" || ok=1
  # Its skipped tests, with their reasons, as CTest's are.
  grep '^sanitize: .*: skipped: ' "$results/sanitize.log" | sed 's/: skipped: /: /' \
    >>"$results/skips" || true
  count 0 0 "$(grep -c '^sanitize: .*: skipped: ' "$results/sanitize.log" || true)"
  return $ok
}
stage_fuzz() {
  step fuzz bash scripts/fuzz.sh 30 build-fuzz
}
stage_package() {
  step package bash scripts/package-check.sh build-pkg
}
stage_bench() {
  step bench bash bench/run.sh --short
}

if [ "$setup" -eq 1 ] && ! bash scripts/setup.sh --tests; then
  echo "scripts/test.sh: the packages could not be installed (scripts/setup.sh --tests)" >&2
  echo "0 passed, 1 failed"
  exit 1
fi

for stage in "${stages[@]}"; do
  start=$SECONDS
  if "stage_$stage"; then result=passed; else result=FAILED; fi
  echo "$result $((SECONDS - start))" >"$results/$stage.result"
done

echo
echo "== summary"
total_passed=0 total_failed=0
for stage in "${stages[@]}"; do
  read -r result seconds <"$results/$stage.result"
  p=0 f=0 s=0
  if [ -f "$results/$stage.counts" ]; then
    while read -r a b c; do p=$((p + a)) f=$((f + b)) s=$((s + c)); done <"$results/$stage.counts"
  fi
  # A stage that failed is never summed up as all passed.
  [ "$result" = FAILED ] && [ "$f" -eq 0 ] && f=1
  printf '%-9s %-7s %5d passed %4d failed %4d skipped %6ss\n' "$stage" "$result" "$p" "$f" "$s" \
    "$seconds"
  total_passed=$((total_passed + p)) total_failed=$((total_failed + f))
done
if [ -s "$results/skips" ]; then
  echo "== skipped, and why"
  cat "$results/skips"
fi
echo "$total_passed passed, $total_failed failed"
[ "$total_failed" -eq 0 ]
