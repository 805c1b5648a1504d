# shellcheck shell=bash
# The harness of the end-to-end tests, sourced by each test script as
#   source lib.sh FAKEWIPE WATCH ONSETS OUTDIR [test's own arguments]
# Each test gets its own X server on a free display, openbox (unless it says otherwise), a window
# watcher, and the real program; all it started ends when the script exits, however it exits.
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
E2E_NAME=$(basename "$0" .sh)
# Longest a test may run; CTest's own limit sits above it so that the clean-up here still runs.
E2E_LIMIT=60

E2E_TMP=$(mktemp -d "${TMPDIR:-/tmp}/fw-e2e-$E2E_NAME.XXXXXX")
E2E_PIDS=()
E2E_FAILED=0
E2E_NAP=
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
  if [ "$status" -ne 0 ] || [ "$E2E_FAILED" -ne 0 ]; then
    if [ -n "$FW_PID" ] && [ -n "${DISPLAY:-}" ]; then
      log "the program's windows at the end:"
      our_windows | while read -r w _; do log "  $w $(geometry "$w") $(title "$w")"; done
    fi
  fi
  for i in $FW_PID $E2E_NAP; do kill -KILL "$i" 2>/dev/null; done
  for ((i = ${#E2E_PIDS[@]} - 1; i >= 0; i--)); do kill -TERM "${E2E_PIDS[i]}" 2>/dev/null; done
  wait "${E2E_PIDS[@]}" $FW_PID $E2E_NAP 2>/dev/null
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

openbox_ready() { xprop -root _NET_WORKAREA 2>/dev/null | grep -q ' = 0, 0, '; }

# start_x [--no-wm]: an X server of its own on a free display, then openbox, then the watcher.
start_x() {
  local number=$E2E_TMP/display end
  setpriv --pdeathsig KILL -- Xvfb -displayfd 9 -screen 0 1280x1024x24 -nolisten tcp -noreset \
    9>"$number" >"$E2E_TMP/xvfb.log" 2>&1 &
  E2E_PIDS+=($!)
  end=$(deadline 10)
  until [ "$(wc -l <"$number")" -ge 1 ] || past "$end"; do sleep 0.02; done
  [ -s "$number" ] || die "Xvfb did not start: $(cat "$E2E_TMP/xvfb.log")"
  DISPLAY=:$(head -n1 "$number")
  export DISPLAY
  if [ "${1:-}" != "--no-wm" ]; then
    # A home of its own, so openbox reads the system's default configuration and writes nowhere.
    mkdir -p "$E2E_TMP/home"
    HOME=$E2E_TMP/home XDG_CONFIG_HOME=$E2E_TMP/home XDG_CACHE_HOME=$E2E_TMP/home \
      XDG_DATA_HOME=$E2E_TMP/home spawn "$E2E_TMP/openbox.log" openbox --sm-disable
    # openbox names itself the window manager early, and sets the work area once it has read its
    # configuration and theme, just before it starts managing windows.
    end=$(deadline 10)
    until openbox_ready || past "$end"; do sleep 0.02; done
    openbox_ready || die "openbox did not start: $(cat "$E2E_TMP/openbox.log")"
  fi
  spawn "$E2E_TMP/watch.log" "$FW_WATCH"
  end=$(deadline 10)
  until grep -q ' ready$' "$E2E_TMP/watch.log" || past "$end"; do sleep 0.02; done
  grep -q ' ready$' "$E2E_TMP/watch.log" || die "the window watcher did not start"
  log "display $DISPLAY${1:+ ($1)}"
}

# launch [VAR=value ...] [-- PROGRAM]: starts the program (the built one unless given), silent
# unless said otherwise (no sound server in a runtime directory that does not exist, and this
# machine has no sound card), its stderr into $E2E_TMP/stderr.
launch() {
  local vars=(-u PULSE_SERVER XDG_RUNTIME_DIR="$E2E_TMP/no-sound") program=$FW_BIN
  while [ $# -gt 0 ]; do
    if [ "$1" == "--" ]; then
      program=$2
      break
    fi
    vars+=("$1")
    shift
  done
  FW_T0=$EPOCHREALTIME
  env "${vars[@]}" setpriv --pdeathsig KILL -- "$program" >"$E2E_TMP/stdout" 2>"$E2E_TMP/stderr" &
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

# mapped_titles: the titles of every window of the program ever mapped, quoted, one a line.
mapped_titles() {
  awk "$TITLE_OF"' $2 == "map" { print "\"" title_of() "\"" }' "$E2E_TMP/watch.log" | sort -u
}

# wait_event KIND NAME TIMEOUT: waits for the first event of that kind (map/unmap) of a window of
# that title; sets EV_TIME (s since the launch or the show's start) and EV_ID, or fails.
wait_event() {
  local end line
  end=$(deadline "$3")
  while :; do
    line=$(awk -v t0="$FW_T0" -v kind="$1" -v name="$2" "$TITLE_OF"'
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

# The program's windows, as "ID TITLE" lines.
our_windows() {
  local w
  for w in $(xdotool search --class '^fakewipe$' 2>/dev/null); do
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

finish() {
  [ "$E2E_FAILED" -eq 0 ] || exit 1
  log "passed"
}
