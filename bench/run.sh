#!/usr/bin/env bash
# fakewipe's side-by-side benchmark: start-up, memory, CPU, countdown timing and cue latency of the
# program against its peers, measured in one run on this machine, each under its own Xvfb with no
# window manager and with openbox, on no sound device and on private PulseAudio and PipeWire
# servers with null sinks. The program and its peers share one environment (locale, home, text).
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

for tool in cmake Xvfb openbox xmessage xprop zenity pulseaudio pactl parecord dbus-daemon pipewire \
  wireplumber pipewire-pulse; do
  command -v "$tool" >/dev/null || fail "$tool is missing; run scripts/setup.sh --tests"
done
# xmessage draws the warning's Russian text in X core fonts through a font set: without fonts
# that have Cyrillic on the X server's font path it would show blanks.
grep -qs 'iso10646-1' /usr/share/fonts/X11/misc/fonts.dir ||
  fail "X core fonts with Cyrillic are missing (xfonts-base); run scripts/setup.sh --tests"

load=$(cut -d' ' -f1 /proc/loadavg)
work=$(mktemp -d)
pids=()
cleanup() {
  local i
  # Wine's processes end with their server, and its folder outside the prefix goes with them.
  # shellcheck disable=SC2016
  [ -d "$work/wine-prefix" ] && bash -c 'source "$1"; wine_end "$2"' - "$repo/tests/wine/prefix.sh" \
    "$work/wine-prefix"
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null || true; done
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do wait "${pids[i]}" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

note "building the Release program and the bench tools in $build"
cmake -S "$repo" -B "$build" -DCMAKE_BUILD_TYPE=Release >"$work/build.log" 2>&1 ||
  { cat "$work/build.log" >&2; fail "cmake failed"; }
cmake --build "$build" -j"$(nproc)" --target fakewipe fw_tick_log fw_start_steps fw_watch fw_floor fw_xft_floor fw_e2e_probe \
  fw_tick_floor fw_cue_latency fw_text_bench >>"$work/build.log" 2>&1 || { tail -30 "$work/build.log" >&2; fail "the build failed"; }

bin=$build/bin
tools=$build/bench
sounds="$build/share/fakewipe/d/My progects and video/Program/sounds"
warning_title='Операционная система'
reveal_title='Поздравления!'
# The peers show what the warning window shows when it is first drawn, under its title.
warning_text='Внимание!
До полного удаления Вашей операционной системы осталось 30 сек.
Подготовка к загрузке...
Это важно!
Не выключайте программу, иначе все сох-
ранённые файлы  и  папки  на  Вашем  ком-
пьютере будут удалены!
Не предпринимайте лишних действий!'
results=$work/results

# One environment for the program and every peer: the same UTF-8 locale, a home of the run's own
# (nothing is written to the user's; caches made there serve every later round alike), and no
# session bus or sound server but the ones started here.
export LC_ALL=C.UTF-8 LANG=C.UTF-8 HOME=$work/home
unset LANGUAGE XDG_CONFIG_HOME XDG_CACHE_HOME XDG_DATA_HOME XDG_STATE_HOME DBUS_SESSION_BUS_ADDRESS \
  SDL_AUDIODRIVER PULSE_SERVER PULSE_RUNTIME_PATH PULSE_COOKIE
mkdir -m 700 "$HOME"

# Starts an Xvfb on a free display, with openbox if $1 is "openbox"; sets $display and $x_pid.
start_x() {
  local server
  exec {server}< <(exec "$repo/tests/tools/start-xvfb" --screen 1024x768x24)
  pids+=($!)
  read -r display x_pid <&"$server" || fail "Xvfb did not start"
  exec {server}<&-
  if [ "$1" = openbox ]; then
    DISPLAY=$display openbox --sm-disable >/dev/null 2>&1 &
    pids+=($!)
    # It names itself while it still reads its settings; a window mapped then may never be taken
    # over. It is ready once it has taken over one.
    DISPLAY=$display "$build/tests/e2e/fw_e2e_probe" 30 || fail "openbox did not start on $display"
  fi
}

# Sound set-ups. Each server gets a runtime directory of its own, and sound_env[NAME] holds the
# environment that reaches it; server_pids[NAME] the processes whose CPU time it costs.
declare -A sound_env server_pids
await_server() {  # await_server NAME: until its null sink answers
  local i
  for i in $(seq 100); do
    env ${sound_env[$1]} pactl list short sinks 2>/dev/null | grep -q '^[0-9]*[[:space:]]nul[[:space:]]' && return
    sleep 0.1
  done
  fail "the sound server $1 did not come up"
}
# No device: no server where libpulse looks, nowhere for PULSE_SERVER to reach, and an ALSA
# configuration without a single device, whatever cards the machine has.
no_device() {
  mkdir -m 700 "$work/rt-none"
  : >"$work/rt-none/asound.conf"
  sound_env[none]="XDG_RUNTIME_DIR=$work/rt-none PULSE_SERVER=unix:$work/rt-none/no-server"
  sound_env[none]+=" ALSA_CONFIG_PATH=$work/rt-none/asound.conf"
}
# start_server NAME pulseaudio|pipewire: a server of its own, started as the tests start theirs.
start_server() {
  local rt=$work/rt-$1 i
  sound_env[$1]="XDG_RUNTIME_DIR=$rt"
  [ "$2" = pipewire ] && sound_env[$1]+=" DBUS_SESSION_BUS_ADDRESS=unix:path=$rt/bus"
  "$repo/tests/tools/sound-server.sh" "$2" "$rt" "$work/home-$1" >"$work/$1.ready" 2>"$work/$1.log" &
  pids+=($!)
  for i in $(seq 600); do grep -qx ready "$work/$1.ready" && break; sleep 0.05; done
  grep -qx ready "$work/$1.ready" || fail "the sound server $1 did not come up: $(tail -n 5 "$work/$1.log")"
  server_pids[$1]=$(awk '$1 == "pid" { printf "%s ", $2 }' "$work/$1.ready")
  await_server "$1"
}
start_pulse() { start_server "$1" pulseaudio; }  # start_pulse NAME
start_pipewire() { start_server "$1" pipewire; }  # start_pipewire NAME
server_args() {  # server_args NAME: fw_watch's --server options for its processes
  local pid
  for pid in ${server_pids[$1]:-}; do printf -- '--server %s ' "$pid"; done
}

no_device
# Start-up is measured with a sound server running, as on a desktop.
start_pulse pa_start

# The programs whose start-up is measured, and what each is.
programs=(floor xmessage zenity fakewipe)
describe() {
  case $1 in
    floor) echo "raw Xlib window (floor)" ;;
    xft) echo "raw Xlib + Xft texts (floor)" ;;
    xmessage) echo "xmessage" ;;
    zenity) echo "zenity --warning" ;;
    fakewipe) echo "**fakewipe**" ;;
    steps) echo "fakewipe telling its steps" ;;
  esac
}
command_of() {
  case $1 in
    floor) cmd=("$tools/fw_floor") ;;
    xmessage) cmd=(xmessage -title "$warning_title" -center -xrm '*international: true' "$warning_text") ;;
    zenity) cmd=(zenity --warning "--title=$warning_title" "--text=$warning_text") ;;
    fakewipe) cmd=("$bin/fakewipe") ;;
  esac
}

configs=(none openbox)
declare -A start_display start_x_pid
for cfg in "${configs[@]}"; do start_x "$cfg"; start_display[$cfg]=$display; start_x_pid[$cfg]=$x_pid; done

note "start-up: $rounds rounds of ${#programs[@]} programs, alternating, with no window manager and with openbox"
n=${#programs[@]}
for round in $(seq "$rounds"); do
  for cfg in "${configs[@]}"; do
    for i in $(seq 0 $((n - 1))); do
      prog=${programs[$(((i + round) % n))]}
      command_of "$prog"
      # shellcheck disable=SC2086
      if line=$(env ${sound_env[pa_start]} DISPLAY=${start_display[$cfg]} "$tools/fw_watch" start \
        --server "${start_x_pid[$cfg]}" --log "$work/$prog.log" -- "${cmd[@]}" 2>>"$work/watch.log"); then
        echo "phase=start cfg=$cfg prog=$prog round=$round $line" >>"$results"
      else
        note "start-up of $prog ($cfg, round $round) could not be measured: $(tail -1 "$work/watch.log")"
      fi
    done
  done
done

# Font sets: the test set-up's few fonts (Liberation and DejaVu: a configuration of the run's own
# over the system's directories, caches and rules), and the desktop's (the system's own: with
# Debian's Noto core, extra and CJK fonts some 2,600 faces); and the desktop's with the page
# cache of every font file and font cache dropped before each start (cold).
cat >"$work/few.conf" <<EOF
<?xml version="1.0"?>
<fontconfig>
  <dir>/usr/share/fonts/truetype/liberation2</dir>
  <dir>/usr/share/fonts/truetype/dejavu</dir>
  <cachedir>/var/cache/fontconfig</cachedir>
  <include ignore_missing="yes">/etc/fonts/conf.d</include>
</fontconfig>
EOF
fontsets=(few desktop cold)
fonts_env() { case $1 in few) echo "FONTCONFIG_FILE=$work/few.conf" ;; *) echo "FONTCONFIG_FILE=/etc/fonts/fonts.conf" ;; esac; }
faces() { env "$(fonts_env "$1")" fc-list | wc -l; }
[ -d /usr/share/fonts/truetype/noto ] ||
  fail "the desktop font set is missing (fonts-noto-core and others); run scripts/setup.sh --tests"
# Drops what the page cache holds of the fonts and their caches (clean pages only: nothing else).
# shellcheck disable=SC2016
drop_font_pages() {
  find /usr/share/fonts /var/cache/fontconfig -type f -print0 |
    xargs -0 -n 200 sh -c 'for f; do dd if="$f" iflag=nocache count=0 status=none 2>/dev/null; done' sh
}
font_programs=(floor xft fakewipe steps)
font_command_of() {
  case $1 in
    xft) cmd=("$tools/fw_xft_floor") ;;
    steps) cmd=("$bin/fw_start_steps") ;;
    *) command_of "$1" ;;
  esac
}
# step_lines LOG WATCH_LINE SELECTORS: one line a step of start-up from fw_start_steps' LOG (each
# step's start on the steady clock, and the peak RSS by then) and fw_watch's line (the exec's
# moment, the last drawing, the peak RSS once drawn): how long each step took and how much it
# added to the peak. Before the first step, the exec and the dynamic linking up to main; from the
# end of the first window's paint, the X server's drawing of it (the steps after that paint go on
# meanwhile: the wait for the window manager to map the window, then the windows shown later
# being built, which may end after it).
step_lines() {
  awk -v watch="$2" -v sel="$3" '
    BEGIN {
      n = split(watch, kv, " ")
      for (i = 1; i <= n; i++) { eq = index(kv[i], "="); w[substr(kv[i], 1, eq - 1)] = substr(kv[i], eq + 1) }
    }
    $1 ~ /^step=/ {
      ++k; name[k] = substr($1, 6); t[k] = substr($2, 6) + 0; h[k] = substr($3, 9) + 0
      if (name[k] == "showing_the_first_window") painted = k + 1
    }
    END {
      if (!k || name[k] != "drawn") exit
      printf "phase=step %s i=0 name=exec_and_linking ms=%.3f kib=%d\n", sel, (t[1] - w["exec_ns"]) / 1e6, h[1]
      for (i = 1; i < k; i++)
        printf "phase=step %s i=%d name=%s ms=%.3f kib=%d\n", sel, i, name[i], (t[i + 1] - t[i]) / 1e6, h[i + 1] - h[i]
      if (!painted) painted = k
      printf "phase=step %s i=%d name=the_X_server_drawing_it ms=%.3f kib=%d\n", sel, k, w["drawn_ms"] - (t[painted] - w["exec_ns"]) / 1e6, w["rss_kib"] - h[k]
    }' "$1"
}
start_x openbox
font_display=$display font_x_pid=$x_pid
note "start-up by font set: $rounds rounds of ${#font_programs[@]} programs × ${#fontsets[@]} font sets, alternating, with openbox"
n=${#font_programs[@]}
for round in $(seq "$rounds"); do
  for set in "${fontsets[@]}"; do
    for i in $(seq 0 $((n - 1))); do
      prog=${font_programs[$(((i + round) % n))]}
      font_command_of "$prog"
      [ "$set" = cold ] && drop_font_pages
      : >"$work/$prog.$set.log"
      # shellcheck disable=SC2086
      if line=$(env ${sound_env[pa_start]} "$(fonts_env "$set")" DISPLAY=$font_display "$tools/fw_watch" start \
        --server "$font_x_pid" --log "$work/$prog.$set.log" -- "${cmd[@]}" 2>>"$work/watch.log"); then
        echo "phase=fontstart fonts=$set prog=$prog round=$round $line" >>"$results"
        [ "$prog" = steps ] && step_lines "$work/$prog.$set.log" "$line" "fonts=$set round=$round" >>"$results"
      else
        note "start-up of $prog ($set fonts, round $round) could not be measured: $(tail -1 "$work/watch.log")"
      fi
    done
    # The font steps alone: fontconfig's whole set as Xft loads it, and the engine's lookups.
    [ "$set" = cold ] && continue
    fcinit=$(env "$(fonts_env "$set")" "$bin/fw_text_bench" fcinit | awk '{ print $2 }')
    steps=$(env "$(fonts_env "$set")" "$bin/fw_text_bench" engine |
      awk '{ printf "first_us=%s second_us=%s third_us=%s fourth_us=%s", $4, $6, $8, $10 }')
    echo "phase=fontsteps fonts=$set round=$round fcinit_us=$fcinit $steps" >>"$results"
  done
done

# The X round trips of each step, counted once (tracing slows the program, so not timed): under
# strace, the main thread's waits for a reply on its X connection (xcb polls for input only when
# it waits for one; before the first window is drawn the program waits for no event) between the
# lines fw_start_steps writes as each step begins.
if command -v strace >/dev/null; then
  # shellcheck disable=SC2086
  env ${sound_env[pa_start]} "$(fonts_env few)" DISPLAY=$font_display timeout 10 strace -f -qq -s 200 \
    -e trace=connect,poll,write -o "$work/steps.strace" "$bin/fw_start_steps" >/dev/null 2>&1 || true
  awk 'NR == 1 { main = $1 }
    $1 == main && /connect\(.*X11-unix/ { match($0, /connect\([0-9]+/); fd = substr($0, RSTART + 8, RLENGTH - 8) }
    $1 == main && /write\(2, "step=/ { match($0, /step=[^ ]*/); step = substr($0, RSTART + 5, RLENGTH - 5); order[++n] = step; count[step] = 0 }
    $1 == main && fd != "" && index($0, "poll([{fd=" fd ", events=POLLIN}]") { count[step]++ }
    END { for (i = 1; i <= n; i++) printf "phase=roundtrips name=%s count=%d\n", order[i], count[order[i]] }' \
    "$work/steps.strace" >>"$results"
fi

# The Windows build under Wine, where Wine and MinGW-w64 are installed: its start-up beside a raw
# Win32 window (bench/win32/Floor.cpp) and Wine's own winver, each started with `wine` on one
# display, against one persistent wineserver and a prefix of the run's own, made fresh. Wine's
# session (its desktop process and services) is started by a first, unmeasured round, and the
# CPU of all of Wine's own processes meanwhile is given beside each program's.
wine_programs=(floor winver fakewipe)
wine_ok=0
if command -v wine >/dev/null && command -v i686-w64-mingw32-g++ >/dev/null; then
  wine_build=$build-win32
  # A short run only proves that the benchmark works: the test command's Windows tree (made by
  # the same script, with the same build type) spares it a second whole cross build.
  if [ $short = 1 ] && [ -f "$repo/build-win32/fakewipe.exe" ] &&
    [ -f "$repo/build-win32/bench/fw_floor.exe" ]; then
    wine_build=$repo/build-win32
    note "using the Windows program in $wine_build"
  else
    note "building the Windows program in $wine_build"
    bash "$repo/scripts/windows.sh" "$wine_build" >"$work/build-win32.log" 2>&1 ||
      { tail -30 "$work/build-win32.log" >&2; fail "the Windows build failed"; }
  fi
  # Wine's settings for the tests, for Wine's commands only: the Linux programs must not see them.
  # shellcheck disable=SC2016
  mapfile -t wine_vars < <(bash -c 'source "$1"; printf "%s\n" "WINEDEBUG=$WINEDEBUG" \
    "WINEDLLOVERRIDES=$WINEDLLOVERRIDES" "FREETYPE_PROPERTIES=$FREETYPE_PROPERTIES"' - "$repo/tests/wine/prefix.sh")
  wine_vars+=("WINEPREFIX=$work/wine-prefix")
  note "making a Wine prefix of the run's own"
  env -u DISPLAY bash "$repo/tests/wine/prefix.sh" make "$work/wine-prefix" >"$work/wine-make.log" 2>&1 ||
    fail "the Wine prefix could not be made: $(tail -3 "$work/wine-make.log")"
  start_x openbox
  wine_display=$display
  env "${wine_vars[@]}" DISPLAY="$wine_display" wineserver -f -p >"$work/wineserver.log" 2>&1 &
  pids+=($!)
  wine_command_of() {
    case $1 in
      floor) cmd=(wine "$wine_build/bench/fw_floor.exe") ;;
      winver) cmd=(wine winver) ;;
      fakewipe) cmd=(wine "$wine_build/fakewipe.exe") ;;
    esac
  }
  wine_start() {  # wine_start PROGRAM [FW_WATCH OPTION...]: one start-up's line
    local prog=$1
    shift
    wine_command_of "$prog"
    # shellcheck disable=SC2086
    env ${sound_env[pa_start]} "${wine_vars[@]}" DISPLAY="$wine_display" "$tools/fw_watch" start \
      --log "$work/wine.$prog.log" "$@" -- "${cmd[@]}" 2>>"$work/watch.log"
  }
  for prog in "${wine_programs[@]}"; do wine_start "$prog" >/dev/null || true; done
  # Wine's own processes: the server, the desktop process and the services, started by now.
  wine_servers=()
  for f in $(grep -lzx "WINEPREFIX=$work/wine-prefix" /proc/[0-9]*/environ 2>/dev/null); do
    f=${f#/proc/}
    wine_servers+=(--server "${f%/environ}")
  done
  note "Windows build under Wine: $rounds rounds of ${#wine_programs[@]} programs, alternating, with openbox"
  n=${#wine_programs[@]}
  for round in $(seq "$rounds"); do
    for i in $(seq 0 $((n - 1))); do
      prog=${wine_programs[$(((i + round) % n))]}
      if line=$(wine_start "$prog" "${wine_servers[@]}"); then
        echo "phase=winestart prog=$prog round=$round $line" >>"$results"
      else
        note "start-up of $prog under Wine (round $round) could not be measured: $(tail -1 "$work/watch.log")"
      fi
    done
  done
  wine_ok=1
else
  note "no Wine or MinGW-w64 here: the Windows build is not measured (scripts/setup.sh --tests)"
fi

# The whole shows and the cue latencies, each sound set-up on servers of its own.
start_pulse pa_show
start_pipewire pw_show
start_pulse pa_cue
start_pipewire pw_cue

# Cue latency runs beside the shows: it is light, and it needs rounds × 3 cues of ~4 s each.
cue_latency() {  # cue_latency SERVER LABEL
  # shellcheck disable=SC2086
  if env -u DISPLAY ${sound_env[$1]} "$tools/fw_cue_latency" "$rounds" "$sounds/floor3.wav" \
    "$sounds/expmedium2.wav" "$sounds/50x50.wav" >"$work/cues.$1" 2>>"$work/cues.$1.log"; then
    sed "s/^/phase=cue snd=$2 /" "$work/cues.$1" >>"$work/cue-results.$1"
  else
    note "cue latency on $2 could not be measured: $(tail -1 "$work/cues.$1.log")"
  fi
}
note "cue latency: $rounds rounds of the three cues on PulseAudio and on PipeWire, beside the shows"
cue_latency pa_cue pulse &
cue_jobs=($!)
cue_latency pw_cue pipewire &
cue_jobs+=($!)

# Each show round runs at the same time: fakewipe on no sound device, with no window manager and
# with openbox, each with zenity's pulsating progress dialog beside it (on a display of its own)
# for the same wall time; fakewipe on PulseAudio and on PipeWire (no window manager); and the
# program with its countdown log on no sound device, in both window set-ups.
shows=(none:none openbox:none none:pulse none:pipewire)
declare -A show_display peer_display tick_display
for show in "${shows[@]}"; do start_x "${show%%:*}"; show_display[$show]=$display; done
for cfg in "${configs[@]}"; do
  start_x "$cfg"; peer_display[$cfg]=$display
  start_x "$cfg"; tick_display[$cfg]=$display
done
server_of() { case $1 in none) echo none ;; pulse) echo pa_show ;; pipewire) echo pw_show ;; esac; }
# tick_stats LOG SELECTORS...: one result line from a log of tick lateness. Drift is the median
# lateness of the last five ticks less that of the first five: one late wake-up is lateness (it
# counts in the max), not drift.
tick_stats() {
  local log=$1
  shift
  awk -v sel="$*" -F'[ =]' '
    function median5(from,   i, j, t, v) {
      for (i = 0; i < 5; i++) v[i] = late[from + i]
      for (i = 0; i < 5; i++) for (j = i + 1; j < 5; j++) if (v[j] < v[i]) { t = v[i]; v[i] = v[j]; v[j] = t }
      return v[2]
    }
    { late[NR] = $4 + 0; sum += late[NR]; if (NR == 1 || late[NR] > max) max = late[NR] }
    END {
      drift = NR >= 10 ? median5(NR - 4) - median5(1) : late[NR] - late[1]
      printf "%s ticks=%d mean_ms=%.3f max_ms=%.3f drift_ms=%.3f\n", sel, NR, sum / NR, max, drift
    }' "$log"
}
note "whole shows: $rounds rounds of about 34 s, all set-ups at once"
for round in $(seq "$rounds"); do
  jobs_=()
  # The machine's own floor for the countdown: nothing but sleeps to start + k s, meanwhile.
  "$tools/fw_tick_floor" 33 "$work/ticks.floor.$round" &
  jobs_+=($!)
  for show in "${shows[@]}"; do
    cfg=${show%%:*} snd=${show#*:} server=$(server_of "${show#*:}")
    peer=()
    [ "$snd" = none ] && peer=(--peer env "DISPLAY=${peer_display[$cfg]}" zenity --progress --pulsate)
    # shellcheck disable=SC2046,SC2086
    env ${sound_env[$server]} DISPLAY=${show_display[$show]} "$tools/fw_watch" show "$warning_title" \
      "$reveal_title" $(server_args "$server") -- "$bin/fakewipe" "${peer[@]}" \
      >"$work/show.$cfg.$snd.$round" 2>>"$work/watch.$cfg.$snd.$round.log" &
    jobs_+=($!)
  done
  if [ $wine_ok = 1 ]; then
    wine_command_of fakewipe
    # shellcheck disable=SC2086
    env ${sound_env[none]} "${wine_vars[@]}" DISPLAY="$wine_display" "$tools/fw_watch" show \
      "$warning_title" "$reveal_title" "${wine_servers[@]}" -- "${cmd[@]}" \
      >"$work/show.wine.$round" 2>>"$work/watch.wine.$round.log" &
    jobs_+=($!)
  fi
  for cfg in "${configs[@]}"; do
    # shellcheck disable=SC2086
    env ${sound_env[none]} DISPLAY=${tick_display[$cfg]} "$tools/fw_watch" show "$warning_title" \
      "$reveal_title" -- "$bin/fw_tick_log" "$work/ticks.$cfg.$round" \
      >"$work/tickshow.$cfg.$round" 2>>"$work/watch.$cfg.ticks.$round.log" &
    jobs_+=($!)
  done
  for job in "${jobs_[@]}"; do wait "$job" || true; done
  if [ -s "$work/ticks.floor.$round" ]; then
    tick_stats "$work/ticks.floor.$round" phase=tickfloor round=$round >>"$results"
  fi
  for show in "${shows[@]}"; do
    cfg=${show%%:*} snd=${show#*:}
    if [ -s "$work/show.$cfg.$snd.$round" ]; then
      echo "phase=show cfg=$cfg snd=$snd round=$round $(cat "$work/show.$cfg.$snd.$round")" >>"$results"
    else
      note "the show ($cfg, $snd, round $round) could not be measured: $(tail -1 "$work/watch.$cfg.$snd.$round.log")"
    fi
  done
  if [ $wine_ok = 1 ]; then
    if [ -s "$work/show.wine.$round" ]; then
      echo "phase=wineshow round=$round $(cat "$work/show.wine.$round")" >>"$results"
    else
      note "the show under Wine (round $round) could not be measured: $(tail -1 "$work/watch.wine.$round.log")"
    fi
  fi
  for cfg in "${configs[@]}"; do
    if [ -s "$work/tickshow.$cfg.$round" ] && [ -s "$work/ticks.$cfg.$round" ]; then
      tick_stats "$work/ticks.$cfg.$round" phase=ticks cfg=$cfg round=$round >>"$results"
    else
      note "the countdown ($cfg, round $round) could not be measured: $(tail -1 "$work/watch.$cfg.ticks.$round.log")"
    fi
  done
done
for job in "${cue_jobs[@]}"; do wait "$job" || true; done
cat "$work"/cue-results.* >>"$results" 2>/dev/null || true

# values FIELD KEY=VALUE... : "ROUND VALUE" of the field on each matching result line.
values() {
  local field=$1
  shift
  awk -v field="$field" -v sel="$*" '
    BEGIN { n = split(sel, want, " ") }
    {
      delete kv
      for (i = 1; i <= NF; i++) { eq = index($i, "="); kv[substr($i, 1, eq - 1)] = substr($i, eq + 1) }
      for (i = 1; i <= n; i++) { eq = index(want[i], "="); if (kv[substr(want[i], 1, eq - 1)] != substr(want[i], eq + 1)) next }
      if (field in kv) print kv["round"], kv[field]
    }' "$results"
}
# ratios FIELD "KEY=VALUE..." "KEY=VALUE...": each round's value of the first selection over the
# second's in the same round (side by side), one a line.
ratios() {
  join <(values "$1" $2 | sort -k1,1) <(values "$1" $3 | sort -k1,1) |
    awk '$3 != 0 { print $2 / $3 }'
}
# diffs FIELD "KEY=VALUE..." "KEY=VALUE...": the same, each round's difference.
diffs() {
  join <(values "$1" $2 | sort -k1,1) <(values "$1" $3 | sort -k1,1) | awk '{ print $2 - $3 }'
}
# of FIELD KEY=VALUE...: the values alone. stats: "median min max count" of numbers read, one a
# line ("nan nan nan 0" for none). worst_abs: the largest magnitude.
of() { values "$@" | awk '{ print $2 }'; }
stats() {
  sort -g | awk '{ v[NR] = $1 } END {
    if (!NR) { print "nan nan nan 0"; exit }
    m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
    print m, v[1], v[NR], NR }'
}
worst_abs() { awk '{ a = $1 < 0 ? -$1 : $1; if (NR == 1 || a > w) { w = a; s = $1 } } END { print NR ? s : "nan" }'; }
fmt() { awk -v v="$1" -v f="$2" 'BEGIN { if (v == "nan") print "—"; else printf f, v }'; }
# spread "median min max count" FORMAT: "median (min–max)".
spread() {
  local m lo hi n
  read -r m lo hi n <<<"$1"
  [ "$n" = 0 ] && { echo "—"; return; }
  echo "$(fmt "$m" "$2") ($(fmt "$lo" "$2")–$(fmt "$hi" "$2"))"
}
median_of() { stats | awk '{ print $1 }'; }
# verdict WORST LIMIT: met when the worst round is within the limit.
verdict() { awk -v v="$1" -v t="$2" 'BEGIN { if (v == "nan") print "not measured"; else if ((v < 0 ? -v : v) <= t + 0) print "met"; else print "**not met**" }'; }

# cue values: without the round field, so read straight from the cue lines.
cue_of() {
  awk -v field="$1" -v snd="$2" -v cue="${3:-}" '
    $1 == "phase=cue" && $2 == "snd=" snd {
      delete kv
      for (i = 1; i <= NF; i++) { eq = index($i, "="); kv[substr($i, 1, eq - 1)] = substr($i, eq + 1) }
      if ((cue == "" || kv["cue"] == cue) && field in kv) print kv[field]
    }' "$results"
}

missing=0
[ -s "$results" ] || fail "nothing could be measured"
count() { values "$@" | wc -l; }
for cfg in "${configs[@]}"; do
  for prog in "${programs[@]}"; do [ "$(count drawn_ms phase=start "cfg=$cfg" "prog=$prog")" -gt 0 ] || missing=1; done
  [ "$(count mean_ms phase=ticks "cfg=$cfg")" -gt 0 ] || missing=1
done
for show in "${shows[@]}"; do
  [ "$(count cpu_ms phase=show "cfg=${show%%:*}" "snd=${show#*:}")" -gt 0 ] || missing=1
done
for set in "${fontsets[@]}"; do
  for prog in "${font_programs[@]}"; do [ "$(count drawn_ms phase=fontstart "fonts=$set" "prog=$prog")" -gt 0 ] || missing=1; done
done
for snd in pulse pipewire; do
  [ "$(cue_of latency_ms "$snd" | wc -l)" -gt 0 ] || missing=1
done

# The machine's own architecture's: with Wine's i386 libraries beside them, a library has two.
version() {
  local v
  v=$(dpkg-query -W -f='${Version}\n' "$1:$(dpkg --print-architecture)" 2>/dev/null ||
    dpkg-query -W -f='${Version}\n' "$1" 2>/dev/null) && [ -n "$v" ] || v="not installed"
  echo "${v%%$'\n'*}"
}
label() { case $1 in none) echo "no WM" ;; openbox) echo "openbox" ;; esac; }
sound_label() { case $1 in none) echo "no device" ;; pulse) echo "PulseAudio" ;; pipewire) echo "PipeWire" ;; esac; }
report() {
  echo "Measured $(date -u '+%Y-%m-%d %H:%M UTC') by \`bench/run.sh$([ $short = 1 ] && echo ' --short') --rounds $rounds\`" \
    "on $(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -1), $(nproc) cores, Linux $(uname -r), load average before the run $load."
  echo "Every program and peer ran in the locale $LC_ALL with the run's own empty home; the peers show the warning window's Russian text."
  echo "Packages: FreeType $(version libfreetype6), fontconfig $(version libfontconfig1), libpulse $(version libpulse0)," \
    "libasound $(version libasound2), libX11 $(version libx11-6), libXext $(version libxext6), x11-utils $(version x11-utils)," \
    "xfonts-base $(version xfonts-base), zenity $(version zenity), Xvfb $(version xvfb), openbox $(version openbox)," \
    "PulseAudio $(version pulseaudio), PipeWire $(version pipewire), WirePlumber $(version wireplumber)."
  echo "Figures are medians of $rounds rounds with the lowest and highest round in brackets; a ratio is taken within"
  echo "each round, between programs measured side by side, and a target is met only if it holds in every round."
  echo
  echo "### Targets"
  echo
  echo "| target | set-up | median | lowest–highest round | worst round | | where it goes (medians) |"
  echo "|---|---|---|---|---|---|---|"
  local cfg snd st sel
  med() { of "$@" | median_of; }
  row() {  # row TARGET SETUP "STATS" FORMAT UNIT WORST LIMIT WHERE
    local m lo hi n
    read -r m lo hi n <<<"$3"
    echo "| $1 | $2 | $(fmt "$m" "$4$5") | $(fmt "$lo" "$4")–$(fmt "$hi" "$4$5") | $(fmt "$6" "$4$5") | $(verdict "$6" "$7") | $8 |"
  }
  worst() { echo "$1" | cut -d' ' -f3; }
  for cfg in "${configs[@]}"; do
    sel="phase=start cfg=$cfg prog=fakewipe"
    st=$(ratios drawn_ms "$sel" "phase=start cfg=$cfg prog=xmessage" | stats)
    row "start-up ≤ 0.7 × xmessage" "$(label "$cfg")" "$st" '%.2f' ' ×' "$(worst "$st")" 0.7 \
      "fakewipe $(fmt "$(med drawn_ms $sel)" '%.1f') ms: first map $(fmt "$(med map_ms $sel)" '%.1f'), own CPU $(fmt "$(med cpu_ms $sel)" '%.1f'), X server $(fmt "$(med server_cpu_ms $sel)" '%.1f') ms; xmessage $(fmt "$(med drawn_ms phase=start cfg=$cfg prog=xmessage)" '%.1f') ms: own CPU $(fmt "$(med cpu_ms phase=start cfg=$cfg prog=xmessage)" '%.1f'), X server $(fmt "$(med server_cpu_ms phase=start cfg=$cfg prog=xmessage)" '%.1f') ms"
  done
  for cfg in "${configs[@]}"; do
    sel="phase=start cfg=$cfg prog=fakewipe"
    st=$(ratios rss_kib "$sel" "phase=start cfg=$cfg prog=xmessage" | stats)
    row "peak RSS ≤ 2 × xmessage" "$(label "$cfg")" "$st" '%.2f' ' ×' "$(worst "$st")" 2 \
      "fakewipe $(fmt "$(med rss_kib $sel)" '%.0f') KiB: libraries $(fmt "$(med lib_kib $sel)" '%.0f'), heap $(fmt "$(med anon_kib $sel)" '%.0f'), fonts $(fmt "$(med font_kib $sel)" '%.0f'), window image $(fmt "$(med shm_kib $sel)" '%.0f'), other files $(fmt "$(med file_kib $sel)" '%.0f'); xmessage $(fmt "$(med rss_kib phase=start cfg=$cfg prog=xmessage)" '%.0f') KiB"
  done
  local few="phase=fontstart fonts=few" desk="phase=fontstart fonts=desktop"
  st=$(ratios drawn_ms "$few prog=fakewipe" "$few prog=xft" | stats)
  row "start-up ≤ 1.0 × the Xft-text floor, few fonts" "openbox" "$st" '%.2f' ' ×' "$(worst "$st")" 1.0 \
    "fakewipe $(fmt "$(med drawn_ms $few prog=fakewipe)" '%.1f') ms, Xft texts $(fmt "$(med drawn_ms $few prog=xft)" '%.1f') ms, raw Xlib $(fmt "$(med drawn_ms $few prog=floor)" '%.1f') ms"
  st=$(diffs drawn_ms "$desk prog=fakewipe" "$few prog=fakewipe" | stats)
  row "start-up grows ≤ 2 ms, few → desktop fonts" "openbox" "$st" '%+.1f' ' ms' "$(worst "$st")" 2 \
    "$(faces few) → $(faces desktop) faces; the Xft-text floor grows $(fmt "$(diffs drawn_ms "$desk prog=xft" "$few prog=xft" | median_of)" '%+.1f') ms"
  st=$(ratios rss_kib "$few prog=fakewipe" "$few prog=xft" | stats)
  row "peak RSS ≤ 1.3 × the Xft-text floor, few fonts" "openbox" "$st" '%.2f' ' ×' "$(worst "$st")" 1.3 \
    "fakewipe $(fmt "$(med rss_kib $few prog=fakewipe)" '%.0f') KiB (heap $(fmt "$(med anon_kib $few prog=fakewipe)" '%.0f'), libraries $(fmt "$(med lib_kib $few prog=fakewipe)" '%.0f')), Xft texts $(fmt "$(med rss_kib $few prog=xft)" '%.0f') KiB"
  st=$(diffs rss_kib "$desk prog=fakewipe" "$few prog=fakewipe" | stats)
  row "peak RSS grows ≤ 512 KiB, few → desktop fonts" "openbox" "$st" '%+.0f' ' KiB' "$(worst "$st")" 512 \
    "the Xft-text floor grows $(fmt "$(diffs rss_kib "$desk prog=xft" "$few prog=xft" | median_of)" '%+.0f') KiB"
  for show in "${shows[@]}"; do
    cfg=${show%%:*} snd=${show#*:}
    sel="phase=show cfg=$cfg snd=$snd"
    st=$(of cpu_ms $sel | stats)
    local where limit=60 name
    where="main thread $(fmt "$(med main_cpu_ms $sel)" '%.1f'), other threads $(fmt "$(med threads_cpu_ms $sel)" '%.1f') ms"
    [ "$snd" = none ] || where+="; the server meanwhile $(fmt "$(med server_cpu_ms $sel)" '%.0f') ms"
    limit=45 name="CPU, whole show, $(sound_label "$snd") ≤ 45 ms"
    [ "$snd" = none ] && limit=30 name="CPU, whole show, no device ≤ 30 ms"
    row "$name" "$(label "$cfg")" "$st" '%.1f' ' ms' "$(worst "$st")" "$limit" "$where"
  done
  st=$(cue_of latency_ms pulse | stats)
  local m lo hi n
  read -r m lo hi n <<<"$st"
  local cue_verdict
  cue_verdict=$(awk -v m="$m" -v w="$hi" 'BEGIN { if (m == "nan") print "not measured"; else if (m <= 30 && w <= 50) print "met"; else print "**not met**" }')
  echo "| cue latency on PulseAudio ≤ 30 ms median, ≤ 50 ms worst | $n plays | $(fmt "$m" '%.1f ms') |" \
    "$(fmt "$lo" '%.1f')–$(fmt "$hi" '%.1f ms') | $(fmt "$hi" '%.1f ms') | $cue_verdict |" \
    "the sink's block $(fmt "$(cue_of chunk_ms pulse | median_of)" '%.1f') ms; on PipeWire $(fmt "$(cue_of latency_ms pipewire | median_of)" '%.1f') ms |"
  for cfg in "${configs[@]}"; do
    sel="phase=ticks cfg=$cfg"
    local floor
    floor="the ppoll floor $(fmt "$(med mean_ms phase=tickfloor)" '%.3f') ms"
    st=$(of mean_ms $sel | stats)
    row "countdown tick lateness, mean ≤ 1 ms" "$(label "$cfg")" "$st" '%.3f' ' ms' "$(worst "$st")" 1 "$floor"
    st=$(of max_ms $sel | stats)
    row "countdown tick lateness, max ≤ 3 ms" "$(label "$cfg")" "$st" '%.3f' ' ms' "$(worst "$st")" 3 \
      "the ppoll floor $(fmt "$(med max_ms phase=tickfloor)" '%.3f') ms"
    st=$(of drift_ms $sel | stats)
    row "countdown drift, first to last five ticks, within ±1 ms" "$(label "$cfg")" "$st" '%+.3f' ' ms' \
      "$(of drift_ms $sel | worst_abs)" 1 ""
  done
  echo
  echo "### Start-up and memory"
  echo
  echo "Start-up: from exec to the last drawing on the screen before it has been quiet for 400 ms, seen"
  echo "through the X server (map events and DAMAGE on the root window), with a PulseAudio server running."
  echo "Peak RSS (VmHWM) and threads once drawn; CPU (user + system, all threads) from exec to the end"
  echo "of the quiet, and the X server's own CPU meanwhile (drawing, fonts, and the watcher's events)."
  echo
  echo "| WM | program | start-up | × xmessage | first map | peak RSS | × xmessage | threads | CPU | X server CPU |"
  echo "|---|---|---|---|---|---|---|---|---|---|"
  local prog
  for cfg in "${configs[@]}"; do
    for prog in "${programs[@]}"; do
      local sel="phase=start cfg=$cfg prog=$prog" xsel="phase=start cfg=$cfg prog=xmessage"
      echo "| $(label "$cfg") | $(describe "$prog") | $(spread "$(of drawn_ms $sel | stats)" '%.1f') ms |" \
        "$(fmt "$(ratios drawn_ms "$sel" "$xsel" | median_of)" '%.2f') |" \
        "$(fmt "$(of map_ms $sel | median_of)" '%.1f ms') | $(spread "$(of rss_kib $sel | stats)" '%.0f') KiB |" \
        "$(fmt "$(ratios rss_kib "$sel" "$xsel" | median_of)" '%.2f') | $(fmt "$(of threads $sel | median_of)" '%.0f') |" \
        "$(spread "$(of cpu_ms $sel | stats)" '%.1f') ms | $(spread "$(of server_cpu_ms $sel | stats)" '%.1f') ms |"
    done
  done
  echo
  echo "Where the resident set is once drawn (no WM, medians, KiB; /proc/PID/smaps):"
  echo
  echo "| program | libraries and the program's file | heap and anonymous | fonts | shared memory | other files |"
  echo "|---|---|---|---|---|---|"
  for prog in "${programs[@]}"; do
    local sel="phase=start cfg=none prog=$prog"
    echo "| $(describe "$prog") | $(fmt "$(of lib_kib $sel | median_of)" '%.0f') | $(fmt "$(of anon_kib $sel | median_of)" '%.0f') |" \
      "$(fmt "$(of font_kib $sel | median_of)" '%.0f') | $(fmt "$(of shm_kib $sel | median_of)" '%.0f') | $(fmt "$(of file_kib $sel | median_of)" '%.0f') |"
  done
  echo
  echo "### Start-up by font set"
  echo
  echo "The same start-up under openbox, side by side in each round, with the test set-up's few fonts"
  echo "(Liberation and DejaVu), with the desktop's (the system's: Noto core, extra and CJK too), and"
  echo "with the desktop's after the page cache of every font file and font cache was dropped (cold)."
  echo "The Xft-text floor draws the warning's texts, in their fonts and places, with raw Xlib and Xft"
  echo "(bench/XftFloor.cpp), which finds them through fontconfig's whole font set."
  echo
  echo "| fonts | faces | program | start-up | × Xft texts | peak RSS | × Xft texts | CPU |"
  echo "|---|---|---|---|---|---|---|---|"
  local set
  for set in "${fontsets[@]}"; do
    local count
    count=$(faces "$set")
    for prog in "${font_programs[@]}"; do
      local sel="phase=fontstart fonts=$set prog=$prog" xsel="phase=fontstart fonts=$set prog=xft"
      echo "| $set | $count | $(describe "$prog") | $(spread "$(of drawn_ms $sel | stats)" '%.1f') ms |" \
        "$(fmt "$(ratios drawn_ms "$sel" "$xsel" | median_of)" '%.2f') | $(spread "$(of rss_kib $sel | stats)" '%.0f') KiB |" \
        "$(fmt "$(ratios rss_kib "$sel" "$xsel" | median_of)" '%.2f') | $(spread "$(of cpu_ms $sel | stats)" '%.1f') ms |"
    done
  done
  echo
  echo "The font steps alone, each in a fresh process (src/platform/linux/text/tests/FirstUseBench.cpp):"
  echo "fontconfig's whole font set as Xft loads it (FcInitLoadConfigAndFonts); the text engine's first"
  echo "face (its configuration read and checked, and the lookup among the families bound to the name),"
  echo "then each further face of the warning (another name, or another style of one)."
  echo
  echo "| fonts | fontconfig's whole set | first face | second (Arial) | third | fourth |"
  echo "|---|---|---|---|---|---|"
  for set in few desktop; do
    local sel="phase=fontsteps fonts=$set" step line
    line="| $set | $(spread "$(of fcinit_us $sel | awk '{ print $1 / 1000 }' | stats)" '%.2f') ms"
    for step in first_us second_us third_us fourth_us; do
      line+=" | $(spread "$(of $step $sel | awk '{ print $1 / 1000 }' | stats)" '%.2f') ms"
    done
    echo "$line |"
  done
  echo
  echo "### Start-up step by step"
  echo
  echo "fakewipe telling each step of its start-up as it begins (bench/StartSteps.cpp: the program"
  echo "with a hook on its start watch, which writes the steady clock and the peak RSS so far to"
  echo "stderr), in the rounds above, under openbox: how long each step took and how much it added to"
  echo "the peak resident set. Exec: from fork to main, the kernel's exec, the dynamic linking and the"
  echo "libraries' constructors; the X server's drawing: from the end of the first window's paint to"
  echo "the last drawing seen, while the program waits for the window manager to map the window and"
  echo "then builds the windows it shows later (the steps after the first window's, which may end"
  echo "after the drawing). The font configuration is read on a thread of its own from the files step"
  echo "on, so whichever step waits for it shows its time. Its drawn time beside fakewipe's own is"
  echo "in the table above: the hook costs nothing there."
  echo
  local libs relocs
  libs=$(LD_TRACE_LOADED_OBJECTS=1 "$bin/fakewipe" 2>/dev/null | grep -c '=>\|ld-linux' || true)
  # Without a display the program ends at once, with status 1.
  relocs=$(env -u DISPLAY LD_DEBUG=statistics "$bin/fakewipe" 2>&1 | awk '
    /total startup time in dynamic loader/ && !t { t = $(NF - 1) }
    /number of relocations:/ && !r { r = $NF }
    /relocations from cache:/ && !c { c = $NF }
    /relative relocations:/ && !rr { rr = $NF }
    END { printf "%s symbol relocations (%s of them from the cache) and %s relative ones, %.2f M cycles of the loader", r, c, rr, t / 1e6 }' || true)
  echo "At start the dynamic loader maps $libs shared objects and does $relocs (LD_DEBUG=statistics)."
  echo "X round trips: the program's waits for a reply from the X server in each step, counted once"
  echo "under strace with the few fonts (the exec and the X server's drawing have none of the program's)."
  echo
  echo "| step | few fonts: takes | adds to peak RSS | X round trips | desktop fonts: takes | adds to peak RSS |"
  echo "|---|---|---|---|---|---|"
  local name trips
  for name in $(values name phase=step fonts=few | awk '!seen[$2]++ { print $2 }'); do
    trips=$(awk -v name="name=$name" '$1 == "phase=roundtrips" && $2 == name { sub(/count=/, "", $3); print $3 }' "$results")
    echo "| ${name//_/ } | $(spread "$(of ms phase=step fonts=few "name=$name" | stats)" '%.2f') ms |" \
      "$(spread "$(of kib phase=step fonts=few "name=$name" | stats)" '%.0f') KiB | ${trips:-—} |" \
      "$(spread "$(of ms phase=step fonts=desktop "name=$name" | stats)" '%.2f') ms |" \
      "$(spread "$(of kib phase=step fonts=desktop "name=$name" | stats)" '%.0f') KiB |"
  done
  echo
  [ $wine_ok = 1 ] && wine_report
  echo "### The whole show"
  echo
  echo "CPU: user + system time of all the program's threads (the kernel's account, collected when the"
  echo "process is reaped) from exec to the reveal drawn; the part of it spent by the main thread and by the"
  echo "other threads still running at the end; the sound server's own CPU meanwhile (all its processes:"
  echo "pulseaudio; pipewire, wireplumber and pipewire-pulse); on no device, zenity's pulsating progress"
  echo "dialog ran for the same wall time on a display of its own."
  echo
  echo "| WM | sound | wall | fakewipe CPU | main thread | other threads | sound server CPU | zenity --progress CPU | repaints off grid: mean / max / drift |"
  echo "|---|---|---|---|---|---|---|---|---|"
  for show in "${shows[@]}"; do
    cfg=${show%%:*} snd=${show#*:}
    local sel="phase=show cfg=$cfg snd=$snd" peer_cpu="—" server="—"
    [ "$snd" = none ] && peer_cpu="$(spread "$(of peer_cpu_ms $sel | stats)" '%.0f') ms"
    [ "$snd" = none ] || server="$(spread "$(of server_cpu_ms $sel | stats)" '%.1f') ms"
    echo "| $(label "$cfg") | $(sound_label "$snd") | $(fmt "$(of wall_ms $sel | median_of)" '%.0f ms') |" \
      "$(spread "$(of cpu_ms $sel | stats)" '%.1f') ms | $(fmt "$(of main_cpu_ms $sel | median_of)" '%.1f ms') |" \
      "$(fmt "$(of threads_cpu_ms $sel | median_of)" '%.1f ms') | $server | $peer_cpu |" \
      "$(fmt "$(of grid_mean_ms $sel | median_of)" '%.2f') / $(fmt "$(of grid_max_ms $sel | median_of)" '%.2f') /" \
      "$(fmt "$(of grid_drift_ms $sel | median_of)" '%+.2f') ms |"
  done
  echo
  echo "Countdown (on no device): each tick's lateness against timer start + k s, logged by the program"
  echo "with a hook on its countdown timer (bench/TickLog.cpp); drift is the median lateness of the last"
  echo "five ticks less that of the first five. The ppoll floor only sleeps to start + k s the same way,"
  echo "meanwhile (bench/TickFloor.cpp): how late this machine wakes anyone."
  echo
  echo "| set-up | tick mean | tick max | drift |"
  echo "|---|---|---|---|"
  for cfg in "${configs[@]}" floor; do
    local sel="phase=ticks cfg=$cfg" name
    name=$(label "$cfg")
    [ "$cfg" = floor ] && sel="phase=tickfloor" name="ppoll floor"
    echo "| $name | $(spread "$(of mean_ms $sel | stats)" '%.3f') ms | $(spread "$(of max_ms $sel | stats)" '%.3f') ms |" \
      "$(spread "$(of drift_ms $sel | stats)" '%+.3f') ms |"
  done
  echo
  echo "### Cue latency"
  echo
  echo "From MediaDevice::Play to the arrival of the recorded chunk that holds the cue's first frame, at"
  echo "the null sink's monitor (bench/CueLatency.cpp; see \"How cue latency is measured\" above). Chunk:"
  echo "the length of that chunk, the sink's block; clock spread: how far the chunks' arrivals stray"
  echo "above a perfect clock of the frames (90th percentile), the measurement's own error."
  echo
  echo "| server | cue | latency | chunk | clock spread |"
  echo "|---|---|---|---|---|"
  local cue
  for snd in pulse pipewire; do
    for cue in floor3 expmedium2 50x50; do
      echo "| $(sound_label "$snd") | $cue.wav | $(spread "$(cue_of latency_ms "$snd" "$cue" | stats)" '%.1f') ms |" \
        "$(fmt "$(cue_of chunk_ms "$snd" "$cue" | median_of)" '%.1f ms') | $(fmt "$(cue_of clock_spread_ms "$snd" | median_of)" '%.2f ms') |"
    done
  done
}

wine_report() {
  local prog sel fsel="phase=winestart prog=floor"
  echo "### The Windows build under Wine"
  echo
  echo "The Windows build (MinGW-w64, 32-bit) started with \`wine\` under Xvfb and openbox, watched the"
  echo "same way (exec of \`wine\` to the last drawing before 400 ms of quiet), beside a raw Win32 window"
  echo "(bench/win32/Floor.cpp) and Wine's own winver, alternating in each round, against one"
  echo "persistent wineserver whose session (desktop process, services) a first unmeasured round"
  echo "started. CPU is the program's process; Wine's: its server and session processes meanwhile."
  echo "The Linux build's figures beside them are from the start-up table above (openbox)."
  echo
  echo "| program | start-up | × raw window | peak RSS | CPU | Wine's processes' CPU |"
  echo "|---|---|---|---|---|---|"
  for prog in "${wine_programs[@]}"; do
    sel="phase=winestart prog=$prog"
    local name="raw Win32 window (floor)"
    [ "$prog" = winver ] && name="Wine's winver"
    [ "$prog" = fakewipe ] && name="**fakewipe.exe**"
    echo "| $name | $(spread "$(of drawn_ms $sel | stats)" '%.1f') ms | $(fmt "$(ratios drawn_ms "$sel" "$fsel" | median_of)" '%.2f') |" \
      "$(spread "$(of rss_kib $sel | stats)" '%.0f') KiB | $(spread "$(of cpu_ms $sel | stats)" '%.1f') ms |" \
      "$(spread "$(of server_cpu_ms $sel | stats)" '%.1f') ms |"
  done
  sel="phase=start cfg=openbox prog=fakewipe"
  echo "| fakewipe on Linux | $(spread "$(of drawn_ms $sel | stats)" '%.1f') ms |" \
    "$(fmt "$(ratios drawn_ms "$sel" "phase=start cfg=openbox prog=floor" | median_of)" '%.2f') (× raw Xlib) |" \
    "$(spread "$(of rss_kib $sel | stats)" '%.0f') KiB | $(spread "$(of cpu_ms $sel | stats)" '%.1f') ms | — |"
  echo
  echo "The whole show on no sound device under openbox, the same as the Linux build's (above):"
  echo
  echo "| build | wall | CPU | main thread | other threads | Wine's processes' CPU |"
  echo "|---|---|---|---|---|---|"
  sel="phase=wineshow"
  echo "| fakewipe.exe under Wine | $(fmt "$(of wall_ms $sel | median_of)" '%.0f ms') | $(spread "$(of cpu_ms $sel | stats)" '%.1f') ms |" \
    "$(fmt "$(of main_cpu_ms $sel | median_of)" '%.1f ms') | $(fmt "$(of threads_cpu_ms $sel | median_of)" '%.1f ms') |" \
    "$(spread "$(of server_cpu_ms $sel | stats)" '%.1f') ms |"
  sel="phase=show cfg=openbox snd=none"
  echo "| fakewipe on Linux | $(fmt "$(of wall_ms $sel | median_of)" '%.0f ms') | $(spread "$(of cpu_ms $sel | stats)" '%.1f') ms |" \
    "$(fmt "$(of main_cpu_ms $sel | median_of)" '%.1f ms') | $(fmt "$(of threads_cpu_ms $sel | median_of)" '%.1f ms') | — |"
  echo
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
