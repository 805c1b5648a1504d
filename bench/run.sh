#!/usr/bin/env bash
# fakewipe's side-by-side benchmark: start-up, memory, CPU, countdown timing and cue latency of the
# program against its peers, measured in one run on this machine, each under its own Xvfb with no
# window manager and with openbox.
#
#   bench/run.sh [--short] [--rounds N] [--out FILE | --no-out] [--build DIR]
#
#   --rounds N   rounds of every measurement (default 10)
#   --short      3 rounds, and no file written unless --out is given (CI: proves it still works)
#   --out FILE   where the results go (default docs/BENCHMARKS.md, between its results markers)
#   --no-out     print the table only
#   --build DIR  the Release build to use and refresh (default build-bench in the work tree)
#
# It builds what it needs, prints the table of medians and ratios, and never judges speed: it fails
# only when something cannot be measured at all.
set -euo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$repo/build-bench
rounds=""
out=$repo/docs/BENCHMARKS.md
short=0
out_given=0
while [ $# -gt 0 ]; do
  case $1 in
    --short) short=1 ;;
    --rounds) rounds=$2; shift ;;
    --out) out=$2; out_given=1; shift ;;
    --no-out) out=""; out_given=1 ;;
    --build) build=$2; shift ;;
    -h | --help) sed -n '2,16p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "bench/run.sh: unknown option $1 (see --help)" >&2; exit 2 ;;
  esac
  shift
done
if [ -z "$rounds" ]; then rounds=10; [ $short = 1 ] && rounds=3; fi
[ $short = 1 ] && [ $out_given = 0 ] && out=""
case $rounds in '' | *[!0-9]* | 0) echo "bench/run.sh: --rounds needs a positive number" >&2; exit 2 ;; esac

fail() { echo "bench/run.sh: $*" >&2; exit 1; }
note() { echo "bench: $*" >&2; }

for tool in cmake Xvfb openbox xmessage xprop zenity; do
  command -v "$tool" >/dev/null || fail "$tool is missing; run scripts/setup.sh --tests"
done

work=$(mktemp -d)
pids=()
cleanup() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

note "building the Release program and the bench tools in $build"
cmake -S "$repo" -B "$build" -DCMAKE_BUILD_TYPE=Release >"$work/build.log" 2>&1 ||
  { cat "$work/build.log" >&2; fail "cmake failed"; }
cmake --build "$build" -j"$(nproc)" --target fakewipe fw_tick_log fw_watch fw_floor fw_sdl_floor \
  fw_tick_floor fw_cue_latency >>"$work/build.log" 2>&1 || { tail -30 "$work/build.log" >&2; fail "the build failed"; }

bin=$build/bin
tools=$build/bench
sounds="$build/share/fakewipe/d/My progects and video/Program/sounds"
warning_title='Операционная система'
reveal_title='Поздравления!'
results=$work/results

# Starts an Xvfb on a free display, with openbox if $1 is "openbox"; sets $display.
start_x() {
  local file=$work/displayfd.$RANDOM i
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$file" >/dev/null 2>&1 &
  pids+=($!)
  for i in $(seq 300); do [ -s "$file" ] && break; sleep 0.1; done
  display=:$(head -1 "$file")
  [ "$display" != ":" ] || fail "Xvfb did not start"
  if [ "$1" = openbox ]; then
    DISPLAY=$display openbox --sm-disable >/dev/null 2>&1 &
    pids+=($!)
    for i in $(seq 300); do
      DISPLAY=$display xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return
      sleep 0.1
    done
    fail "openbox did not start on $display"
  fi
}

# The programs whose start-up is measured, and what each is.
programs=(floor sdl_floor xmessage zenity fakewipe)
describe() {
  case $1 in
    floor) echo "raw Xlib window (floor)" ;;
    sdl_floor) echo "bare SDL2 surface window" ;;
    xmessage) echo "xmessage" ;;
    zenity) echo "zenity --warning" ;;
    fakewipe) echo "**fakewipe**" ;;
  esac
}
command_of() {
  case $1 in
    floor) cmd=("$tools/fw_floor") ;;
    sdl_floor) cmd=("$tools/fw_sdl_floor") ;;
    xmessage) cmd=(xmessage -center "$warning_title: 30") ;;
    zenity) cmd=(zenity --warning "--text=$warning_title: 30") ;;
    fakewipe) cmd=("$bin/fakewipe") ;;
  esac
}

configs=(none openbox)
declare -A start_display
for cfg in "${configs[@]}"; do start_x "$cfg"; start_display[$cfg]=$display; done

note "start-up: $rounds rounds of ${#programs[@]} programs, alternating, with no window manager and with openbox"
n=${#programs[@]}
for round in $(seq "$rounds"); do
  for cfg in "${configs[@]}"; do
    for i in $(seq 0 $((n - 1))); do
      prog=${programs[$(((i + round) % n))]}
      command_of "$prog"
      if line=$(DISPLAY=${start_display[$cfg]} "$tools/fw_watch" start --log "$work/$prog.log" -- \
        "${cmd[@]}" 2>>"$work/watch.log"); then
        echo "phase=start cfg=$cfg prog=$prog round=$round $line" >>"$results"
      else
        note "start-up of $prog ($cfg, round $round) could not be measured: $(tail -1 "$work/watch.log")"
      fi
    done
  done
done

note "cue latency: $rounds rounds of the three cues on SDL's dummy driver"
if SDL_AUDIODRIVER=dummy "$tools/fw_cue_latency" "$rounds" "$sounds/floor3.wav" \
  "$sounds/expmedium2.wav" "$sounds/50x50.wav" >"$work/cues" 2>>"$work/watch.log"; then
  sed 's/^/phase=cue /' "$work/cues" >>"$results"
else
  note "cue latency could not be measured: $(tail -1 "$work/watch.log")"
fi

# Each show round runs, for each window manager set-up and at the same time: fakewipe watched
# from outside with zenity's pulsating progress dialog beside it (on a display of its own) for the
# same wall time, and the program with its countdown log.
declare -A show_display peer_display tick_display
for cfg in "${configs[@]}"; do
  start_x "$cfg"; show_display[$cfg]=$display
  start_x "$cfg"; peer_display[$cfg]=$display
  start_x "$cfg"; tick_display[$cfg]=$display
done
tick_stats() {  # tick_stats LOG SELECTORS...: one result line from a log of tick lateness
  local log=$1
  shift
  awk -v sel="$*" -F'[ =]' '
    { late = $4 + 0; sum += late; if (NR == 1 || late > max) max = late; if (NR == 1) first = late; last = late }
    END { printf "%s ticks=%d mean_ms=%.3f max_ms=%.3f drift_ms=%.3f\n", sel, NR, sum / NR, max, last - first }' "$log"
}
note "whole shows: $rounds rounds of about 34 s, both set-ups at once"
for round in $(seq "$rounds"); do
  jobs_=()
  # The machine's own floor for the countdown: nothing but sleeps to start + k s, meanwhile.
  "$tools/fw_tick_floor" 33 "$work/ticks.floor.$round" &
  jobs_+=($!)
  for cfg in "${configs[@]}"; do
    DISPLAY=${show_display[$cfg]} "$tools/fw_watch" show "$warning_title" "$reveal_title" \
      -- "$bin/fakewipe" --peer env "DISPLAY=${peer_display[$cfg]}" zenity --progress --pulsate \
      >"$work/show.$cfg.$round" 2>>"$work/watch.$cfg.$round.log" &
    jobs_+=($!)
    DISPLAY=${tick_display[$cfg]} "$tools/fw_watch" show "$warning_title" "$reveal_title" \
      -- "$bin/fw_tick_log" "$work/ticks.$cfg.$round" \
      >"$work/tickshow.$cfg.$round" 2>>"$work/watch.$cfg.$round.log" &
    jobs_+=($!)
  done
  for job in "${jobs_[@]}"; do wait "$job" || true; done
  if [ -s "$work/ticks.floor.$round" ]; then
    tick_stats "$work/ticks.floor.$round" phase=tickfloor round=$round >>"$results"
  fi
  for cfg in "${configs[@]}"; do
    if [ -s "$work/show.$cfg.$round" ]; then
      echo "phase=show cfg=$cfg round=$round $(cat "$work/show.$cfg.$round")" >>"$results"
    else
      note "the show ($cfg, round $round) could not be measured: $(tail -1 "$work/watch.$cfg.$round.log")"
    fi
    if [ -s "$work/tickshow.$cfg.$round" ] && [ -s "$work/ticks.$cfg.$round" ]; then
      tick_stats "$work/ticks.$cfg.$round" phase=ticks cfg=$cfg round=$round >>"$results"
    else
      note "the countdown ($cfg, round $round) could not be measured: $(tail -1 "$work/watch.$cfg.$round.log")"
    fi
  done
done

# values FIELD KEY=VALUE... : the field's values on the matching result lines, sorted.
values() {
  local field=$1
  shift
  awk -v field="$field" -v sel="$*" '
    BEGIN { n = split(sel, want, " ") }
    {
      delete kv
      for (i = 1; i <= NF; i++) { eq = index($i, "="); kv[substr($i, 1, eq - 1)] = substr($i, eq + 1) }
      for (i = 1; i <= n; i++) { eq = index(want[i], "="); if (kv[substr(want[i], 1, eq - 1)] != substr(want[i], eq + 1)) next }
      if (field in kv) print kv[field]
    }' "$results" | sort -g
}
median() {
  values "$@" | awk '{ v[NR] = $1 } END { if (!NR) print "nan"; else if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
maximum() { values "$@" | awk 'END { print NR ? $1 : "nan" }'; }
count() { values "$@" | wc -l; }
fmt() { awk -v v="$1" -v f="$2" 'BEGIN { if (v == "nan") print "—"; else printf f, v }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (a == "nan" || b == "nan" || b == 0) print "nan"; else printf "%.2f", a / b }'; }
verdict() { awk -v v="$1" -v op="$2" -v t="$3" 'BEGIN { if (v == "nan") print "not measured"; else if (op == "<=" ? v + 0 <= t + 0 : (v < 0 ? -v : v) <= t + 0) print "met"; else print "**not met**" }'; }

missing=0
[ -s "$results" ] || fail "nothing could be measured"
for cfg in "${configs[@]}"; do
  for prog in "${programs[@]}"; do [ "$(count drawn_ms phase=start "cfg=$cfg" "prog=$prog")" -gt 0 ] || missing=1; done
  [ "$(count cpu_ms phase=show "cfg=$cfg")" -gt 0 ] || missing=1
  [ "$(count mean_ms phase=ticks "cfg=$cfg")" -gt 0 ] || missing=1
done
[ "$(count latency_ms phase=cue)" -gt 0 ] || missing=1

version() { dpkg-query -W -f='${Version}' "$1" 2>/dev/null || echo "not installed"; }
label() { case $1 in none) echo "no WM" ;; openbox) echo "openbox" ;; esac; }

report() {
  echo "Measured $(date -u '+%Y-%m-%d %H:%M UTC') by \`bench/run.sh$([ $short = 1 ] && echo ' --short') --rounds $rounds\`" \
    "on $(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -1), $(nproc) cores, Linux $(uname -r)."
  echo "Packages: SDL2 $(version libsdl2-2.0-0), SDL2_mixer $(version libsdl2-mixer-2.0-0)," \
    "FreeType $(version libfreetype6), fontconfig $(version libfontconfig1), x11-utils $(version x11-utils)," \
    "zenity $(version zenity), Xvfb $(version xvfb), openbox $(version openbox)."
  echo "Every figure is the median of $rounds rounds; ratios compare medians measured side by side in this run."
  echo
  echo "### Targets"
  echo
  echo "| target | no WM | openbox | |"
  echo "|---|---|---|---|"
  local row cfg v vs
  for row in start rss cpu mean max drift cue; do
    local cells=() verdicts=()
    for cfg in "${configs[@]}"; do
      case $row in
        start)
          v=$(ratio "$(median drawn_ms phase=start cfg=$cfg prog=fakewipe)" "$(median drawn_ms phase=start cfg=$cfg prog=xmessage)")
          cells+=("$(fmt "$v" '%.2f ×')"); verdicts+=("$(verdict "$v" "<=" 1.0)") ;;
        rss)
          v=$(ratio "$(median rss_kib phase=start cfg=$cfg prog=fakewipe)" "$(median rss_kib phase=start cfg=$cfg prog=xmessage)")
          cells+=("$(fmt "$v" '%.2f ×')"); verdicts+=("$(verdict "$v" "<=" 2.0)") ;;
        cpu)
          v=$(median cpu_ms phase=show cfg=$cfg)
          vs=$(ratio "$v" "$(median peer_cpu_ms phase=show cfg=$cfg)")
          cells+=("$(fmt "$v" '%.1f ms') ($(fmt "$vs" '%.2f') × zenity)"); verdicts+=("$(verdict "$v" "<=" 30)") ;;
        mean)
          v=$(median mean_ms phase=ticks cfg=$cfg); cells+=("$(fmt "$v" '%.3f ms')"); verdicts+=("$(verdict "$v" "<=" 1)") ;;
        max)
          v=$(median max_ms phase=ticks cfg=$cfg)
          cells+=("$(fmt "$v" '%.3f ms') (worst $(fmt "$(maximum max_ms phase=ticks cfg=$cfg)" '%.3f ms'))")
          verdicts+=("$(verdict "$v" "<=" 3)") ;;
        drift)
          v=$(median drift_ms phase=ticks cfg=$cfg); cells+=("$(fmt "$v" '%+.3f ms')"); verdicts+=("$(verdict "$v" "abs" 1)") ;;
        cue)
          v=$(median latency_ms phase=cue)
          cells+=("$(fmt "$v" '%.1f ms') (max $(fmt "$(maximum latency_ms phase=cue)" '%.1f ms'))")
          verdicts+=("$(verdict "$v" "<=" 25)") ;;
      esac
    done
    local name
    case $row in
      start) name="start-up ≤ 1.0 × xmessage" ;;
      rss) name="peak RSS ≤ 2 × xmessage" ;;
      cpu) name="CPU, whole show to the reveal, ≤ 30 ms" ;;
      mean) name="countdown tick lateness, mean ≤ 1 ms" ;;
      max) name="countdown tick lateness, max ≤ 3 ms" ;;
      drift) name="countdown drift, first to last tick, 0 (within ±1 ms)" ;;
      cue) name="cue latency, Play to the device, ≤ 25 ms (dummy driver)" ;;
    esac
    local verdict_cell=${verdicts[0]}
    [ "${verdicts[0]}" = "${verdicts[1]}" ] || verdict_cell="${verdicts[0]} / ${verdicts[1]}"
    if [ $row = cue ]; then
      echo "| $name | ${cells[0]} | (no display) | ${verdicts[0]} |"
    else
      echo "| $name | ${cells[0]} | ${cells[1]} | $verdict_cell |"
    fi
  done
  echo
  echo "### Start-up and memory"
  echo
  echo "Start-up: from exec to the last drawing on the screen before it has been quiet for 400 ms, seen"
  echo "through the X server (map events and DAMAGE on the root window). Peak RSS (VmHWM) and threads"
  echo "once drawn; CPU (user + system, all threads) from exec to the end of the quiet."
  echo
  echo "| WM | program | start-up | × xmessage | first map | peak RSS | × xmessage | threads | CPU | × xmessage |"
  echo "|---|---|---|---|---|---|---|---|---|---|"
  local prog x_start x_rss x_cpu start rss cpu
  for cfg in "${configs[@]}"; do
    x_start=$(median drawn_ms phase=start cfg=$cfg prog=xmessage)
    x_rss=$(median rss_kib phase=start cfg=$cfg prog=xmessage)
    x_cpu=$(median cpu_ms phase=start cfg=$cfg prog=xmessage)
    for prog in "${programs[@]}"; do
      start=$(median drawn_ms phase=start cfg=$cfg prog=$prog)
      rss=$(median rss_kib phase=start cfg=$cfg prog=$prog)
      cpu=$(median cpu_ms phase=start cfg=$cfg prog=$prog)
      echo "| $(label $cfg) | $(describe $prog) | $(fmt "$start" '%.1f ms') | $(fmt "$(ratio "$start" "$x_start")" '%.2f') |" \
        "$(fmt "$(median map_ms phase=start cfg=$cfg prog=$prog)" '%.1f ms') | $(fmt "$rss" '%.0f KiB') |" \
        "$(fmt "$(ratio "$rss" "$x_rss")" '%.2f') | $(fmt "$(median threads phase=start cfg=$cfg prog=$prog)" '%.0f') |" \
        "$(fmt "$cpu" '%.1f ms') | $(fmt "$(ratio "$cpu" "$x_cpu")" '%.2f') |"
    done
  done
  echo
  echo "### The whole show"
  echo
  echo "CPU: user + system time of all threads (the kernel's account, collected when the process is"
  echo "reaped) from exec to the reveal drawn, and the part of it spent by the main thread and by the"
  echo "other threads still running at the end (SDL's audio thread); zenity's pulsating progress dialog"
  echo "ran for the same wall time on a display of its own. Countdown: each tick's lateness against timer start + k s, logged"
  echo "by the program with a hook on its countdown timer (bench/TickLog.cpp); drift is the last tick's"
  echo "lateness less the first's. Repaints: the warning window's drawing seen from outside, against the"
  echo "500 ms grid laid from its first repaint. The ppoll floor is a program that only sleeps to"
  echo "start + k s the same way, run meanwhile (bench/TickFloor.cpp): how late this machine wakes anyone."
  echo
  echo "| WM | wall | fakewipe CPU | main thread | other threads | zenity --progress CPU | × zenity | tick mean | tick max | drift | repaints: off grid mean / max / drift |"
  echo "|---|---|---|---|---|---|---|---|---|---|---|"
  local cpu peer
  for cfg in "${configs[@]}"; do
    cpu=$(median cpu_ms phase=show cfg=$cfg)
    peer=$(median peer_cpu_ms phase=show cfg=$cfg)
    echo "| $(label $cfg) | $(fmt "$(median wall_ms phase=show cfg=$cfg)" '%.0f ms') | $(fmt "$cpu" '%.1f ms') |" \
      "$(fmt "$(median main_cpu_ms phase=show cfg=$cfg)" '%.1f ms') | $(fmt "$(median threads_cpu_ms phase=show cfg=$cfg)" '%.1f ms') |" \
      "$(fmt "$peer" '%.1f ms') | $(fmt "$(ratio "$cpu" "$peer")" '%.3f') |" \
      "$(fmt "$(median mean_ms phase=ticks cfg=$cfg)" '%.3f ms') | $(fmt "$(median max_ms phase=ticks cfg=$cfg)" '%.3f ms') |" \
      "$(fmt "$(median drift_ms phase=ticks cfg=$cfg)" '%+.3f ms') |" \
      "$(fmt "$(median grid_mean_ms phase=show cfg=$cfg)" '%.2f') / $(fmt "$(median grid_max_ms phase=show cfg=$cfg)" '%.2f') /" \
      "$(fmt "$(median grid_drift_ms phase=show cfg=$cfg)" '%+.2f') ms |"
  done
  echo "| ppoll floor | | | | | | | $(fmt "$(median mean_ms phase=tickfloor)" '%.3f ms') |" \
    "$(fmt "$(median max_ms phase=tickfloor)" '%.3f ms') | $(fmt "$(median drift_ms phase=tickfloor)" '%+.3f ms') | |"
  echo
  echo "### Cue latency"
  echo
  echo "From MediaDevice::Play to the first mixed buffer holding the cue, seen by SDL_mixer's post-mix"
  echo "hook on the dummy driver (512-frame buffers, 11.6 ms each)."
  echo
  echo "| cue | median | max |"
  echo "|---|---|---|"
  local cue
  for cue in floor3 expmedium2 50x50; do
    echo "| $cue.wav | $(fmt "$(median latency_ms phase=cue cue=$cue)" '%.1f ms') | $(fmt "$(maximum latency_ms phase=cue cue=$cue)" '%.1f ms') |"
  done
}

report >"$work/report.md"
cat "$work/report.md"

if [ -n "$out" ]; then
  begin='<!-- results: written by bench/run.sh -->'
  end='<!-- end of results -->'
  mkdir -p "$(dirname "$out")"
  [ -f "$out" ] && grep -qF "$begin" "$out" || printf '# Benchmarks\n\n%s\n%s\n' "$begin" "$end" >>"$out"
  awk -v begin="$begin" -v end="$end" -v report="$work/report.md" '
    $0 == begin { print; while ((getline line < report) > 0) print line; skip = 1; next }
    $0 == end { skip = 0 }
    !skip' "$out" >"$work/out.md"
  cp "$work/out.md" "$out"
  note "results written to $out"
fi

[ $missing = 0 ] || fail "some measurements could not be taken at all (see above)"
