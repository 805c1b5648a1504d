# shellcheck shell=bash
# The harness of the end-to-end tests, sourced by each test script as
#   source lib.sh FAKEWIPE WATCH ONSETS OUTDIR [test's own arguments]
# Each test gets its own X server on a free display, openbox (or the window manager it names, or
# none), a window watcher, and the real program; all it started ends when the script exits,
# however it exits.
#
# Helpers that can fail the test (wait_event, wait_exit, die) run in the script's own shell, never
# inside $(...), where their exit would only end a subshell.

set -euo pipefail
# The tools print window titles in the locale's character set.
export LC_ALL=C.UTF-8

FW_BIN=$1
FW_WATCH=$2
FW_ONSETS=$3
FW_OUT=$4
E2E_NAME=${E2E_NAME:-$(basename "$0" .sh)}
# The X class of the program's windows (the Wine harness names its own).
E2E_CLASS=${E2E_CLASS:-fakewipe}
# Longest a test may run; CTest's own limit sits above it so that the clean-up here still runs.
E2E_LIMIT=60

E2E_TMP=$(mktemp -d "${TMPDIR:-/tmp}/fw-e2e-$E2E_NAME.XXXXXX")
E2E_PIDS=()
# Commands the clean-up runs first, before it kills what the run started.
E2E_AT_END=()
E2E_FAILED=0
E2E_SKIPPED=0
E2E_NAP=
E2E_WM=
FW_PID=
FW_T0=$EPOCHREALTIME

log() { printf '[%s] %s\n' "$E2E_NAME" "$*" >&2; }

# The watcher's log with times since the launch, for the reader of a failure.
timeline() {
  awk -v t0="$FW_T0" '$2 != "ready" { $1 = sprintf("%7.3f", $1 - t0); print }' "$E2E_TMP/watch.log"
}

cleanup() {
  local status=$? i w
  trap - EXIT INT TERM
  set +e
  [ "$E2E_SKIPPED" -eq 1 ] && status=0
  if [ "$status" -ne 0 ] || [ "$E2E_FAILED" -ne 0 ]; then
    if [ -n "$FW_PID" ] && [ -n "${DISPLAY:-}" ]; then
      log "the program's windows at the end:"
      our_windows | while read -r w _; do log "  $w $(geometry "$w") $(title "$w")"; done
    fi
  fi
  for i in "${E2E_AT_END[@]}"; do eval "$i"; done
  for i in $FW_PID $E2E_NAP; do kill -KILL "$i" 2>/dev/null; done
  for ((i = ${#E2E_PIDS[@]} - 1; i >= 0; i--)); do kill -TERM "${E2E_PIDS[i]}" 2>/dev/null; done
  wait "${E2E_PIDS[@]}" $FW_PID $E2E_NAP 2>/dev/null
  end_strays
  if [ "$status" -ne 0 ] || [ "$E2E_FAILED" -ne 0 ]; then
    if [ -f "$E2E_TMP/watch.log" ]; then
      log "window events (s since the launch, or the show's start once it began):"
      timeline >&2
    fi
    if [ -s "$E2E_TMP/stderr" ]; then
      log "program's stderr:"
      cat "$E2E_TMP/stderr" >&2
    fi
    status=1
  fi
  rm -rf "$E2E_TMP"
  [ "$E2E_SKIPPED" -eq 1 ] && [ "$status" -eq 0 ] && exit 77
  exit "$status"
}
trap cleanup EXIT
trap 'log "interrupted"; exit 1' INT TERM

# A watchdog over the whole script: a hung step ends in the clean-up above; should the clean-up
# itself hang, the script is killed. The watchdog dies with the script, as all it starts (spawn).
setpriv --pdeathsig KILL -- bash -c '
  trap "kill \$pid 2>/dev/null; exit 0" TERM
  nap() { setpriv --pdeathsig KILL -- sleep "$1" & pid=$!; wait $pid; }
  nap "$1"
  echo "[$2] over $1 s, giving up" >&2
  kill -TERM "$3"
  nap 5
  kill -KILL "$3"' watchdog "$E2E_LIMIT" "$E2E_NAME" $$ &
E2E_PIDS+=($!)

fail() {
  log "FAIL: $*"
  E2E_FAILED=1
}

die() {
  fail "$@"
  exit 1
}

pass() { log "ok: $*"; }

# skip REASON: this machine cannot run the test (it lacks a privilege the test needs): CTest
# reports it skipped (status 77), and the test command's summary gives the reason.
skip() {
  log "skipped: $*"
  echo "skipped: $*"
  E2E_SKIPPED=1
  exit 77
}

# check WHAT ACTUAL EXPECTED: an exact comparison.
check() {
  if [ "$2" == "$3" ]; then pass "$1 = $2"; else fail "$1 is '$2', expected '$3'"; fi
}

# near WHAT VALUE EXPECTED TOLERANCE: a comparison of numbers within a tolerance.
near() {
  if awk -v v="$2" -v e="$3" -v t="$4" 'BEGIN { d = v - e; exit !(d <= t && -d <= t) }'; then
    pass "$1 = $2 (expected $3 ± $4)"
  else
    fail "$1 is $2, expected $3 ± $4"
  fi
}

# below/above WHAT VALUE LIMIT: a bound on a number.
below() {
  if awk -v v="$2" -v l="$3" 'BEGIN { exit !(v < l) }'; then pass "$1 = $2 (< $3)"; else
    fail "$1 is $2, expected under $3"; fi
}
above() {
  if awk -v v="$2" -v l="$3" 'BEGIN { exit !(v > l) }'; then pass "$1 = $2 (> $3)"; else
    fail "$1 is $2, expected over $3"; fi
}

# Seconds since the program was launched (or since the show started, see start_show).
elapsed() { awk -v a="$FW_T0" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.3f", b - a }'; }

# deadline SECONDS: the epoch time that many seconds from now; past DEADLINE: whether it is over.
deadline() { awk -v t="$EPOCHREALTIME" -v s="$1" 'BEGIN { printf "%.3f", t + s }'; }
past() { awk -v d="$1" -v t="$EPOCHREALTIME" 'BEGIN { exit !(t > d) }'; }

# spawn LOG COMMAND...: runs COMMAND in the background until the clean-up; it dies with this
# script even if the script is killed outright.
spawn() {
  local out=$1
  shift
  setpriv --pdeathsig KILL -- "$@" >"$out" 2>&1 &
  E2E_PIDS+=($!)
}

# Everything this run starts carries the mark in its environment, also what a session bus starts on
# a window manager's behalf and what leaves its parent behind; the clean-up ends those by the mark.
export FW_E2E_RUN=$E2E_TMP

# end_strays: ends the processes of this run that outlived their parents (found by the mark).
end_strays() {
  local p
  for p in $(grep -lzx "FW_E2E_RUN=$E2E_TMP" /proc/[0-9]*/environ 2>/dev/null); do
    p=${p#/proc/}
    p=${p%/environ}
    [ "$p" == "$$" ] || kill -KILL "$p" 2>/dev/null
  done
  return 0
}

# private_session: a home, XDG directories, a runtime directory and a session bus of the run's own,
# so that a window manager and what it starts read the system's defaults and write only here.
# Sets WM_ENV (the variables for them).
private_session() {
  local home=$E2E_TMP/home run=$E2E_TMP/run end
  mkdir -p "$home/.config" "$home/.cache" "$home/.local/share" "$home/.local/state" "$run"
  chmod 700 "$run"
  WM_ENV=(HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_CACHE_HOME="$home/.cache"
    XDG_DATA_HOME="$home/.local/share" XDG_STATE_HOME="$home/.local/state"
    XDG_RUNTIME_DIR="$run" DBUS_SESSION_BUS_ADDRESS="unix:path=$run/bus"
    # Settings in memory, no accessibility bus: nothing else to start, nothing to write.
    GSETTINGS_BACKEND=memory NO_AT_BRIDGE=1 GTK_A11Y=none)
  spawn "$E2E_TMP/dbus.log" env "${WM_ENV[@]}" \
    dbus-daemon --session --nofork --nopidfile --address="unix:path=$run/bus"
  end=$(deadline 10)
  until [ -S "$run/bus" ] || past "$end"; do sleep 0.02; done
  [ -S "$run/bus" ] || die "the session bus did not start: $(cat "$E2E_TMP/dbus.log")"
}

# start_wm NAME: the window manager NAME (openbox, mutter, metacity, xfwm4, icewm, kwin, i3,
# awesome, herbstluftwm, bspwm, dwm) on the display,
# in a private session, once it manages windows.
start_wm() {
  local command end
  case "$1" in
    openbox) command=(openbox --sm-disable) ;;
    mutter) command=(mutter --x11 --replace --sm-disable) ;;
    metacity) command=(metacity --replace --sm-disable) ;;
    xfwm4) command=(xfwm4 --replace --compositor=off) ;;
    icewm) command=(icewm) ;;
    kwin) command=(kwin_x11 --replace) ;;
    i3) command=(i3) ;;
    awesome | herbstluftwm | bspwm | dwm) command=("$1") ;;
    *) die "no such window manager: $1" ;;
  esac
  private_session
  # bspwm has no configuration of its own: the one it ships as its example is where users start.
  if [ "$1" == bspwm ]; then
    install -D -m 755 /usr/share/doc/bspwm/examples/bspwmrc "$E2E_TMP/home/.config/bspwm/bspwmrc"
    install -D -m 644 /usr/share/doc/bspwm/examples/sxhkdrc "$E2E_TMP/home/.config/sxhkd/sxhkdrc"
  fi
  spawn "$E2E_TMP/wm.log" env "${WM_ENV[@]}" "${command[@]}"
  if [ "$1" == bspwm ]; then
    # It manages windows only once its configuration has made desktops.
    end=$(deadline 10)
    until [ -n "$(bspc query -D 2>/dev/null)" ] || past "$end"; do sleep 0.05; done
  fi
  # A window manager names itself early, while it still reads its settings and theme; it is ready
  # once it has taken over a window.
  "$(dirname "$FW_WATCH")/fw_e2e_probe" 20 || die "$1 did not start: $(cat "$E2E_TMP/wm.log")"
  E2E_WM=$1
}

# start_watch: the window watcher, once it watches.
start_watch() {
  local end
  spawn "$E2E_TMP/watch.log" "$FW_WATCH" "$E2E_CLASS"
  end=$(deadline 10)
  until grep -q ' ready$' "$E2E_TMP/watch.log" || past "$end"; do sleep 0.02; done
  grep -q ' ready$' "$E2E_TMP/watch.log" || die "the window watcher did not start"
}

# start_wayland: GNOME's compositor as a Wayland session of its own on a virtual monitor, its X
# server (Xwayland) for X clients, then the watcher. Sets DISPLAY and XAUTHORITY for X clients,
# and WAYLAND_ENV (the session's variables, for a program run in it).
start_wayland() {
  local end run=$E2E_TMP/run display auth
  private_session
  spawn "$E2E_TMP/wm.log" env "${WM_ENV[@]}" \
    mutter --headless --wayland --virtual-monitor 1280x1024 --sm-disable
  # The compositor names the X display it serves in its log, and keeps Xwayland's authority in
  # the runtime directory; Xwayland itself may start only once an X client comes.
  end=$(deadline 20)
  until display=$(sed -n 's/.*Using public X11 display \(:[0-9]*\).*/\1/p' "$E2E_TMP/wm.log") &&
    [ -n "$display" ] || past "$end"; do sleep 0.05; done
  [ -n "$display" ] || die "mutter named no X display: $(cat "$E2E_TMP/wm.log")"
  auth=$(compgen -G "$run/.mutter-Xwaylandauth.*" | head -n1)
  [ -n "$auth" ] || die "no Xwayland authority in $run"
  export DISPLAY=$display XAUTHORITY=$auth
  WAYLAND_ENV=(XDG_RUNTIME_DIR="$run" WAYLAND_DISPLAY=wayland-0 XDG_SESSION_TYPE=wayland
    DBUS_SESSION_BUS_ADDRESS="unix:path=$run/bus")
  "$(dirname "$FW_WATCH")/fw_e2e_probe" 20 || die "Xwayland did not start: $(cat "$E2E_TMP/wm.log")"
  E2E_WM="mutter (Wayland)"
  start_watch
  log "Wayland display wayland-0, X display $DISPLAY"
}

# wayland_session NAME COMMAND...: a Wayland compositor COMMAND (with WM_ENV) and its X server
# for X clients, then the watcher. COMMAND gets $E2E_TMP/session.sh to run as its session, which
# writes the variables the compositor gives its clients into its runtime directory,
# $E2E_TMP/run. Sets DISPLAY and XAUTHORITY for X clients, and WAYLAND_ENV (the session's
# variables, for a program run in it).
wayland_session() {
  local name=$1 end display auth env=$E2E_TMP/run/session.env
  shift
  printf '#!/bin/sh\nenv >"%s.part" && mv "%s.part" "%s"\nexec sleep 120\n' \
    "$env" "$env" "$env" >"$E2E_TMP/session.sh"
  chmod 755 "$E2E_TMP/session.sh"
  spawn "$E2E_TMP/wm.log" env "${WM_ENV[@]}" "$@"
  end=$(deadline 20)
  until [ -s "$env" ] || past "$end"; do sleep 0.05; done
  [ -s "$env" ] || die "$name started no session: $(tail -n 20 "$E2E_TMP/wm.log")"
  display=$(sed -n 's/^DISPLAY=//p' "$env")
  auth=$(sed -n 's/^XAUTHORITY=//p' "$env")
  [ -n "$display" ] || die "$name gave its session no X display"
  export DISPLAY=$display
  if [ -n "$auth" ]; then export XAUTHORITY=$auth; else unset XAUTHORITY; fi
  WAYLAND_ENV=(XDG_RUNTIME_DIR="$E2E_TMP/run" XDG_SESSION_TYPE=wayland
    "WAYLAND_DISPLAY=$(sed -n 's/^WAYLAND_DISPLAY=//p' "$env")"
    DBUS_SESSION_BUS_ADDRESS="unix:path=$E2E_TMP/run/bus")
  "$(dirname "$FW_WATCH")/fw_e2e_probe" 20 || die "Xwayland did not start: $(cat "$E2E_TMP/wm.log")"
  E2E_WM="$name (Wayland)"
  start_watch
  log "Wayland display ${WAYLAND_ENV[2]#*=}, X display $DISPLAY"
}

# start_sway: sway, the tiling compositor, headless with its default configuration, as
# wayland_session. It will not run as root: it runs as nobody, in a home and runtime directory
# of its own.
start_sway() {
  local home=$E2E_TMP/sway-home run=$E2E_TMP/run
  mkdir -p "$home" "$run"
  chmod 711 "$E2E_TMP"
  chmod 700 "$run"
  chown nobody:nogroup "$home" "$run"
  setpriv --reuid=nobody --regid=nogroup --clear-groups true 2>/dev/null ||
    skip "this machine does not let the test run sway as nobody (setpriv)"
  printf 'include /etc/sway/config\noutput * mode 1280x1024\nexec %s\n' "$E2E_TMP/session.sh" \
    >"$E2E_TMP/sway.config"
  # wlroots starts Xwayland with no authority, and here Xwayland then turns every client away,
  # the compositor's own too: in this private session it takes all.
  printf '#!/bin/sh\nexec /usr/bin/Xwayland "$@" -ac\n' >"$E2E_TMP/xwayland.sh"
  chmod 755 "$E2E_TMP/sway.config" "$E2E_TMP/xwayland.sh"
  WM_ENV=(HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_RUNTIME_DIR="$run"
    WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman
    WLR_XWAYLAND="$E2E_TMP/xwayland.sh")
  wayland_session sway setpriv --reuid=nobody --regid=nogroup --clear-groups \
    sway -c "$E2E_TMP/sway.config"
}

# start_kwin_wayland [SCALE]: KDE's compositor on a virtual output, with Xwayland, as
# wayland_session. With a SCALE the output has SCALE times as many pixels each way, and the
# compositor stretches X clients by it: X still sees 1280 x 1024.
start_kwin_wayland() {
  local kwin=kwin_wayland scale=${1:-1}
  private_session
  # It carries a file capability; where the bounding set lacks it (a container), only a copy
  # without it can run.
  if ! kwin_wayland --version >/dev/null 2>&1; then
    cp "$(command -v kwin_wayland)" "$E2E_TMP/kwin_wayland"
    kwin=$E2E_TMP/kwin_wayland
  fi
  wayland_session kwin "$kwin" --virtual --xwayland --width $((1280 * scale)) \
    --height $((1024 * scale)) --scale "$scale" --socket wayland-fw \
    --exit-with-session "$E2E_TMP/session.sh"
}

# start_x [--no-wm | --wm NAME]: an X server of its own on a free display (its screen
# WIDTHxHEIGHTxDEPTH as E2E_SCREEN says, 1280x1024x24 unless set; laid out in the monitors
# E2E_MONITORS lists, as fw_e2e_monitors takes them, if set), then a window manager (openbox
# unless named), then the watcher.
start_x() {
  local server start=${BASH_SOURCE[0]%/*}/../tools/start-xvfb
  exec {server}< <(exec setpriv --pdeathsig KILL -- "$start" --screen "${E2E_SCREEN:-1280x1024x24}" \
    --log "$E2E_TMP/xvfb.log" -noreset)
  E2E_PIDS+=($!)
  read -r DISPLAY _ <&"$server" || die "no X server"
  exec {server}<&-
  export DISPLAY
  if [ -n "${E2E_MONITORS:-}" ]; then
    # shellcheck disable=SC2086 # one argument a monitor
    "$(dirname "$FW_WATCH")/fw_e2e_monitors" $E2E_MONITORS || die "cannot lay out the monitors"
  fi
  case "${1:-}" in
    --no-wm) ;;
    --wm) start_wm "$2" ;;
    *) start_wm openbox ;;
  esac
  start_watch
  log "display $DISPLAY (${E2E_WM:-no window manager})"
}

# launch [VAR=value ...] [-- PROGRAM [ARG...]]: starts the program (the built one unless given),
# silent unless said otherwise (no sound server in a runtime directory that does not exist, and
# this machine has no sound card), its stderr into $E2E_TMP/stderr.
launch() {
  local vars=(-u PULSE_SERVER XDG_RUNTIME_DIR="$E2E_TMP/no-sound") program=("$FW_BIN")
  while [ $# -gt 0 ]; do
    if [ "$1" == "--" ]; then
      program=("${@:2}")
      break
    fi
    vars+=("$1")
    shift
  done
  FW_T0=$EPOCHREALTIME
  env "${vars[@]}" setpriv --pdeathsig KILL -- "${program[@]}" \
    >"$E2E_TMP/stdout" 2>"$E2E_TMP/stderr" &
  FW_PID=$!
}

# start_show [VAR=value ...]: launches the program and waits for the warning window; from then on
# times count from its map, the show's start as seen from outside (FW_LAUNCH: the launch, before).
start_show() {
  launch "$@"
  wait_event map "Операционная система" 10
  FW_LAUNCH=$EV_TIME
  FW_T0=$(awk -v a="$FW_T0" -v d="$EV_TIME" 'BEGIN { printf "%.6f", a + d }')
  log "warning window mapped $FW_LAUNCH s after the launch"
}

# at SECONDS: sleeps until that long after the launch or the show's start (in a way the
# watchdog can interrupt).
at() {
  local rest
  rest=$(awk -v a="$FW_T0" -v b="$EPOCHREALTIME" -v s="$1" \
    'BEGIN { d = a + s - b; print (d > 0 ? d : 0) }')
  setpriv --pdeathsig KILL -- sleep "$rest" &
  E2E_NAP=$!
  wait "$E2E_NAP"
  E2E_NAP=
}

# The title in a line of the watcher's log: what follows the time, event, id and two geometries
# ("" for the untitled dark window).
TITLE_OF='function title_of(t, i) {
  t = $0; for (i = 0; i < 5; i++) sub(/^[^ ]* ?/, "", t); return t }'
# Windows of the program that are none of the show's, left out of what the log says: a window
# first mapped with this client size ("W,H"; the Windows build's application window, which has no
# size but is mapped 1 x 1 by Wine). None unless set.
E2E_SKIP_SIZE=${E2E_SKIP_SIZE:-}
SKIP='$2 == "map" && skip != "" && $5 ~ ("," skip "$") { skipped[$3] = 1 } $3 in skipped { next }'

# mapped_titles: the titles of every window of the program ever mapped, quoted, one a line.
mapped_titles() {
  awk -v skip="$E2E_SKIP_SIZE" "$TITLE_OF $SKIP"' $2 == "map" { print "\"" title_of() "\"" }' \
    "$E2E_TMP/watch.log" | sort -u
}

# wait_event KIND NAME TIMEOUT: waits for the first event of that kind (map/unmap) of a window of
# that title; sets EV_TIME (s since the launch or the show's start) and EV_ID, or fails.
wait_event() {
  local end line
  end=$(deadline "$3")
  while :; do
    line=$(awk -v t0="$FW_T0" -v kind="$1" -v name="$2" -v skip="$E2E_SKIP_SIZE" \
      "$TITLE_OF $SKIP"'
      $2 == kind && title_of() == name { printf "%.3f %s\n", $1 - t0, $3; exit }' \
      "$E2E_TMP/watch.log")
    [ -n "$line" ] && break
    past "$end" && die "no $1 of the window '$2' within $3 s"
    sleep 0.02
  done
  read -r EV_TIME EV_ID <<<"$line"
}

# wait_exit TIMEOUT: waits for the program to end; sets FW_STATUS and FW_EXIT (s since the launch
# or the show's start), or fails (and the clean-up kills it).
wait_exit() {
  local end
  end=$(deadline "$1")
  while kill -0 "$FW_PID" 2>/dev/null; do
    past "$end" && die "the program was still running $1 s later"
    sleep 0.02
  done
  FW_EXIT=$(elapsed)
  FW_STATUS=0
  wait "$FW_PID" || FW_STATUS=$?
  FW_PID=
}

running() { kill -0 "$FW_PID" 2>/dev/null; }

# close_warning WINDOW wm-delete|alt-f4 [COMMAND...]: closes the warning window WINDOW by the
# window manager's close (WM_DELETE_WINDOW) or by Alt+F4, once COMMAND (a check that the key will
# reach it) has run, and checks that the program ends at once with status 0, having shown only
# the warning window (the script's $WARNING).
close_warning() {
  local window=$1 by=$2 closed
  shift 2
  case "$by" in
    wm-delete)
      closed=$(elapsed)
      wmctrl -i -c "$window"
      ;;
    alt-f4)
      "$@"
      closed=$(elapsed)
      xdotool key alt+F4
      ;;
    *) die "no such close: $by" ;;
  esac
  wait_exit 3
  check "exit status" "$FW_STATUS" 0
  below "exit after the close (s)" "$(awk -v a="$FW_EXIT" -v b="$closed" 'BEGIN { print a - b }')" 1
  check "windows ever mapped" "$(mapped_titles)" "\"$WARNING\""
}

# frame ID: the top-level window (the window manager's frame, or the window itself) holding ID.
frame() {
  local w=$1 parent root depth
  root=$(xwininfo -root | awk '/Window id:/ { print $4 }')
  for ((depth = 0; depth < 8; depth++)); do
    parent=$(xwininfo -children -id "$w" 2>/dev/null | awk '/Parent window id:/ { print $4 }')
    [ -z "$parent" ] || [ "$parent" == "$root" ] && break
    w=$parent
  done
  echo "$w"
}

# geometry ID: "X,Y WxH STATE" of a window, X and Y on the screen.
geometry() {
  xwininfo -id "$1" 2>/dev/null | awk '
    /Absolute upper-left X:/ { x = $4 } /Absolute upper-left Y:/ { y = $4 }
    /^ *Width:/ { w = $2 } /^ *Height:/ { h = $2 } /Map State:/ { s = $3 }
    END { printf "%s,%s %sx%s %s\n", x, y, w, h, s }'
}
position() { geometry "$1" | cut -d' ' -f1; }
size_and_state() { geometry "$1" | cut -d' ' -f2-; }

title() { xprop -id "$1" _NET_WM_NAME; }

# extents ID: "LEFT RIGHT TOP BOTTOM", the frame the window manager draws around ID (0 0 0 0: none):
# as it says (_NET_FRAME_EXTENTS), or else as its frame window measures around ID (i3 says nothing).
extents() {
  local said xy size fxy fsize
  said=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | awk -F' = ' '/= / { gsub(/,/, "", $2); print $2 }')
  if [ -n "$said" ]; then
    echo "$said"
    return
  fi
  read -r xy size _ <<<"$(geometry "$1")"
  read -r fxy fsize _ <<<"$(geometry "$(frame "$1")")"
  if [[ ! "$xy$fxy" =~ ^-?[0-9]+,-?[0-9]+-?[0-9]+,-?[0-9]+$ ]]; then
    echo "0 0 0 0" # gone
    return
  fi
  echo "$((${xy%,*} - ${fxy%,*})) $((${fsize%x*} - ${size%x*} - ${xy%,*} + ${fxy%,*}))" \
    "$((${xy#*,} - ${fxy#*,})) $((${fsize#*x} - ${size#*x} - ${xy#*,} + ${fxy#*,}))"
}

# visible_frame ID: "X,Y" of the frame seen around ID: its client's origin less the frame extents.
# (A frame window may also hold invisible resize borders and a shadow, so its own origin is not it.)
visible_frame() {
  local xy left top
  xy=$(position "$1")
  read -r left _ top _ <<<"$(extents "$1")"
  echo "$((${xy%,*} - left)),$((${xy#*,} - top))"
}

# wait_frame ID X,Y SECONDS: waits until the frame seen around ID is at X,Y (or the time is over).
wait_frame() {
  local end
  end=$(deadline "$3")
  until [ "$(visible_frame "$1")" == "$2" ] || past "$end"; do sleep 0.02; done
}

# wait_geometry ID "X,Y WxH STATE" SECONDS: waits until the window is there (or the time is over):
# where a compositor's policy places a window, it does so a moment after the map.
wait_geometry() {
  local end
  end=$(deadline "$3")
  until [ "$(geometry "$1")" == "$2" ] || past "$end"; do sleep 0.02; done
}

# drag_title ID DX DY: drags the frame of ID by the middle of its title bar, DX and DY further, as
# a user's hand would, in small steps, through the X server's input (XTEST).
drag_title() {
  local xy left right top x y i
  xy=$(visible_frame "$1")
  read -r left right top _ <<<"$(extents "$1")"
  x=$((${xy%,*} + (left + right + $(size_and_state "$1" | cut -dx -f1)) / 2))
  y=$((${xy#*,} + top / 2))
  xdotool mousemove --sync "$x" "$y"
  sleep 0.1
  xdotool mousedown 1
  for i in 1 2 3 4 5 6 7 8 9 10; do
    sleep 0.03
    xdotool mousemove $((x + $2 * i / 10)) $((y + $3 * i / 10))
  done
  sleep 0.1
  xdotool mouseup 1
}

# active_window: the window the window manager says is active (_NET_ACTIVE_WINDOW), as 0x....
# (xfwm4 adds a second, unused value.)
active_window() { xprop -root _NET_ACTIVE_WINDOW | sed -n 's/.*window id # \(0x[0-9a-f]*\).*/\1/p'; }

# front_window: the managed window in front of all others. The window manager's own list, where it
# keeps one (_NET_CLIENT_LIST_STACKING, bottom first); else the client whose frame comes first in
# the X server's stacking order of the screen (xwininfo lists the top first).
front_window() {
  local stacking clients w
  stacking=$(xprop -root _NET_CLIENT_LIST_STACKING)
  if [[ "$stacking" == *"window id #"* ]]; then
    awk '{ print $NF }' <<<"$stacking"
    return
  fi
  clients=$(xprop -root _NET_CLIENT_LIST | sed 's/.*# //; s/,/ /g')
  declare -A frames=()
  for w in $clients; do frames[$(frame "$w")]=$w; done
  for w in $(xwininfo -root -children | awk '$1 ~ /^0x/ { print $1 }'); do
    if [ -n "${frames[$w]:-}" ]; then
      echo "${frames[$w]}"
      return
    fi
  done
}

# The program's windows, as "ID TITLE" lines.
our_windows() {
  local w
  for w in $(xdotool search --class "^$E2E_CLASS\$" 2>/dev/null); do
    printf '0x%x %s\n' "$w" \
      "$(xprop -id "$w" -notype _NET_WM_NAME | sed -n 's/^_NET_WM_NAME = "\(.*\)"$/\1/p')"
  done
}

focused() { printf '0x%x' "$(xdotool getwindowfocus)"; }

# close_box FRAME: the centre of the frame's close box, "X Y" on the screen. openbox puts it at the
# right end of the title bar: the rightmost small square window near the frame's top edge.
close_box() {
  local top
  top=$(position "$1" | cut -d, -f2)
  xwininfo -tree -id "$1" | awk -v top="$top" '
    match($0, /[0-9]+x[0-9]+[+-][0-9]+[+-][0-9]+ +[+-][0-9]+[+-][0-9]+$/) {
      split(substr($0, RSTART), f, /[ x+]+/)
      w = f[1]; h = f[2]; x = f[5]; y = f[6]
      if (w == h && w >= 8 && w <= 24 && y - top < 24 && x > best) {
        best = x; cx = x + int(w / 2); cy = y + int(h / 2)
      }
    }
    END { if (best) print cx, cy }'
}

# click_at ID X Y: a real button press and release at X,Y in the window ID's client area.
click_at() {
  local xy
  xy=$(position "$1")
  xdotool mousemove --sync $((${xy%,*} + $2)) $((${xy#*,} + $3)) click 1
}

# shoot ID NAME: a PNG of what the screen shows where the window ID is, into the output directory.
shoot() {
  local xy size
  read -r xy size _ <<<"$(geometry "$1")"
  mkdir -p "$FW_OUT"
  import -window root -crop "${size}+${xy/,/+}" +repage "$FW_OUT/$2.png"
  log "screenshot $FW_OUT/$2.png ($size at $xy)"
}

# shoot_settled ID NAME [STILL]: as shoot, once two pictures 0.1 s apart agree in STILL (WxH+X+Y
# in the window; the whole window if not given): a compositing window manager fades a window in,
# which changes every pixel of it, so what it shows at first is still changing. STILL leaves out
# what the program itself changes (the warning's heading blinks, its count and bar advance): a
# slow screenshot may take longer than a blink. The pictures must agree within 10 s.
shoot_settled() {
  local end still=${3:-} previous=$E2E_TMP/settle.png
  end=$(deadline 10)
  shoot "$1" "$2"
  while :; do
    cp "$FW_OUT/$2.png" "$previous"
    sleep 0.1
    shoot "$1" "$2"
    [ "$(differing "$previous" "$FW_OUT/$2.png" "$still")" == 0 ] && return
    past "$end" && { fail "the $2 window's picture never settled${still:+ in $still}"; return; }
  done
}

# differing A.png B.png [WxH+X+Y]: how many pixels differ between the two pictures (in that part).
differing() {
  if [ -n "$3" ]; then
    convert "$1" -crop "$3" +repage "$E2E_TMP/part-a.png"
    convert "$2" -crop "$3" +repage "$E2E_TMP/part-b.png"
    compare -metric AE "$E2E_TMP/part-a.png" "$E2E_TMP/part-b.png" null: 2>&1
  else
    compare -metric AE "$1" "$2" null: 2>&1
  fi
}

# expect_reveal TITLE: waits for the congratulations window's map at 33 s and checks where the
# window manager put it: its visible frame at 318,214, its client 413 x 272. Sets EV_ID to it.
expect_reveal() {
  wait_event map "$1" 5
  near "congratulations window shown at (s)" "$EV_TIME" 33 0.7
  # Placing and framing take the window manager a moment after the map.
  wait_frame "$EV_ID" 318,214 1
  check "congratulations window's visible frame" "$(visible_frame "$EV_ID")" 318,214
  check "its client size" "$(size_and_state "$EV_ID")" "413x272 IsViewable"
  log "its frame extents (left right top bottom): $(extents "$EV_ID")"
}

finish() {
  [ "$E2E_FAILED" -eq 0 ] || exit 1
  log "passed"
}

# Sound through a server of the run's own, recorded at its null sink (sound.sh and the Wine
# harness): start_sound_server, then start_recording, the show, stop_recording and check_cues.

# await WHAT SECONDS COMMAND...: waits until COMMAND succeeds, or fails the test with the sound
# servers' logs.
await() {
  local what=$1 end log
  end=$(deadline "$2")
  shift 2
  until "$@" >/dev/null 2>&1; do
    if past "$end"; then
      for log in "$E2E_TMP"/{sound-server,parecord}.log; do
        [ -s "$log" ] && log "$(basename "$log"): $(tail -n 5 "$log")"
      done
      die "$what within $2 s"
    fi
    sleep 0.05
  done
}

# start_sound_server pulseaudio|pipewire: the one sound-server starter (tests/tools/sound-server.sh),
# a server with a null sink "nul", seeing only a runtime directory, home and session bus of its
# own. Sets SOUND_RUNTIME (the XDG_RUNTIME_DIR for its clients) and SERVER_ENV.
start_sound_server() {
  local runtime=$E2E_TMP/runtime home=$E2E_TMP/sound-home
  SOUND_RUNTIME=$runtime
  SERVER_ENV=(env XDG_RUNTIME_DIR="$runtime" HOME="$home"
    DBUS_SESSION_BUS_ADDRESS="unix:path=$runtime/bus")
  spawn "$E2E_TMP/sound-server.log" "${BASH_SOURCE[0]%/*}/../tools/sound-server.sh" "$1" \
    "$runtime" "$home"
  await "no $1 with a null sink" 30 grep -qx ready "$E2E_TMP/sound-server.log"
  log "$("${SERVER_ENV[@]}" pactl info | grep -E '^Server (Name|Version)' | tr '\n' ' ')"
}

# start_recording: records what reaches the null sink into $E2E_TMP/mix.raw. Sets REC_T0, the
# epoch time of the recording's first sample: as it first shows in the file, less what the file
# already holds.
start_recording() {
  spawn "$E2E_TMP/parecord.log" "${SERVER_ENV[@]}" parecord --device=nul.monitor --raw \
    --format=s16le --rate=44100 --channels=2 --latency-msec=20 "$E2E_TMP/mix.raw"
  E2E_RECORDER=${E2E_PIDS[-1]}
  await "nothing recorded" 10 test -s "$E2E_TMP/mix.raw"
  REC_T0=$(awk -v t="$EPOCHREALTIME" -v b="$(stat -c %s "$E2E_TMP/mix.raw")" \
    'BEGIN { printf "%.6f", t - b / (44100 * 4) }')
}

stop_recording() {
  sleep 0.3
  kill -TERM "$E2E_RECORDER"
  wait "$E2E_RECORDER" 2>/dev/null || true
}

# sounding LONG GAPS: a run of sound's length less the silence inside it.
sounding() { awk -v l="$1" -v g="$2" 'BEGIN { printf "%.3f", l - g }'; }

# check_cue_sound N LONG PEAK GAPS FILE: cue N, a run of the recording LONG s long with GAPS s of
# silence inside and peak PEAK, is the sound file FILE: as loud, and sounding as long (in samples,
# so unscaled; silence inside a run, where the player fell behind on a busy machine, is said and
# not counted).
check_cue_sound() {
  local own_long own_peak own_gaps name
  name=$(basename "$5")
  read -r _ _ _ _ own_long own_peak own_gaps <<<"$("$FW_ONSETS" "$5" | tr '\n' ' ')"
  near "cue $1 sound (s, $name)" "$(sounding "$2" "$4")" "$(sounding "$own_long" "$own_gaps")" 0.1
  [ "$4" == "$own_gaps" ] || log "cue $1 has $4 s of silence inside, its file $own_gaps s"
  near "cue $1 peak ($name)" "$3" "$own_peak" 0.03
}

# check_cues SOUNDS_DIR: three sounds in the recording, each at its moment (counted from the
# show's start) and each its own file (check_cue_sound).
check_cues() {
  local sound cues i onset long peak gaps files=(floor3 expmedium2 50x50)
  local expected=(23 30 33)
  sound=$("$FW_ONSETS" "$E2E_TMP/mix.raw")
  mapfile -t cues < <(awk -v o="$(awk -v r="$REC_T0" -v s="$FW_T0" 'BEGIN { print r - s }')" \
    '$1 == "onset" { printf "%.3f %s %s %s\n", $2 + o, $3, $4, $5 }' <<<"$sound")
  check "sounds in the recording" "${#cues[@]}" 3
  for i in 0 1 2; do
    read -r onset long peak gaps <<<"${cues[i]:-none none none none}"
    near "cue $((i + 1)) at (s)" "$onset" "${expected[i]}" 0.5
    check_cue_sound $((i + 1)) "$long" "$peak" "$gaps" "$1/${files[i]}.wav"
  done
  log "recording: $(tr '\n' ' ' <<<"$sound")"
}
