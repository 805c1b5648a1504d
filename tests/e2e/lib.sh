# The harness of the end-to-end tests, sourced by each test script as
#   source lib.sh FAKEWIPE WATCH ONSETS OUTDIR
# Each test gets its own X server on a free display, optionally openbox, a window watcher, and the
# real program; everything it started is ended when the script exits, however it exits.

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
FW_STATUS=

log() { printf '[%s] %s\n' "$E2E_NAME" "$*" >&2; }

# Seconds since the program was launched (or since $1, an epoch time).
elapsed() { awk -v a="${1:-$FW_T0}" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.3f", b - a }'; }

# The watcher's log with times since the launch, for the reader of a failure.
timeline() { awk -v t0="${FW_T0:-0}" '$2 != "ready" { $1 = sprintf("%7.3f", $1 - t0); print }' \
  "$E2E_TMP/watch.log"; }

cleanup() {
  local status=$?
  trap - EXIT INT TERM
  set +e
  local i
  for i in $FW_PID $E2E_NAP; do kill -KILL "$i" 2>/dev/null; done
  for ((i = ${#E2E_PIDS[@]} - 1; i >= 0; i--)); do kill -TERM "${E2E_PIDS[i]}" 2>/dev/null; done
  wait "${E2E_PIDS[@]}" $FW_PID $E2E_NAP 2>/dev/null
  if [ "$status" -ne 0 ] || [ "$E2E_FAILED" -ne 0 ]; then
    log "window events (s since launch):"
    [ -f "$E2E_TMP/watch.log" ] && timeline >&2
    [ -s "$E2E_TMP/stderr" ] && { log "program's stderr:"; cat "$E2E_TMP/stderr" >&2; }
    status=1
  fi
  rm -rf "$E2E_TMP"
  exit "$status"
}
trap cleanup EXIT
trap 'log "interrupted"; exit 1' INT TERM
# A watchdog for the whole script: a hung step ends in clean-up rather than in CTest's kill.
(
  trap 'kill "$nap" 2>/dev/null; exit 0' TERM
  sleep "$E2E_LIMIT" &
  nap=$!
  wait "$nap"
  log "over $E2E_LIMIT s, giving up"
  kill -TERM $$
) &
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

# below WHAT VALUE LIMIT: a bound on a number.
below() {
  if awk -v v="$2" -v l="$3" 'BEGIN { exit !(v < l) }'; then pass "$1 = $2 (< $3)"; else
    fail "$1 is $2, expected under $3"; fi
}

# spawn LOG COMMAND...: runs COMMAND in the background until the clean-up; it dies with this
# script even if the script is killed outright.
spawn() {
  local out=$1
  shift
  setpriv --pdeathsig KILL -- "$@" >"$out" 2>&1 &
  E2E_PIDS+=($!)
}

# deadline SECONDS: the epoch time that many seconds from now; past DEADLINE: whether it is over.
deadline() { awk -v t="$EPOCHREALTIME" -v s="$1" 'BEGIN { printf "%.3f", t + s }'; }
past() { awk -v d="$1" -v t="$EPOCHREALTIME" 'BEGIN { exit !(t > d) }'; }

# start_x [--no-wm]: an X server of its own on a free display, then openbox, then the watcher.
start_x() {
  local number=$E2E_TMP/display end
  setpriv --pdeathsig KILL -- Xvfb -displayfd 9 -screen 0 1280x1024x24 -nolisten tcp -noreset \
    9>"$number" >"$E2E_TMP/xvfb.log" 2>&1 &
  E2E_PIDS+=($!)
  end=$(deadline 10)
  until [ "$(wc -l <"$number")" -ge 1 ] || past "$end"; do sleep 0.02; done
  [ -s "$number" ] || die "Xvfb did not start: $(cat "$E2E_TMP/xvfb.log")"
  export DISPLAY=:$(head -n1 "$number")
  if [ "${1:-}" != "--no-wm" ]; then
    # A home of its own, so openbox reads the system's default configuration and writes nowhere.
    mkdir -p "$E2E_TMP/home"
    HOME=$E2E_TMP/home XDG_CONFIG_HOME=$E2E_TMP/home XDG_CACHE_HOME=$E2E_TMP/home \
      XDG_DATA_HOME=$E2E_TMP/home spawn "$E2E_TMP/openbox.log" openbox --sm-disable
    end=$(deadline 10)
    until wmctrl -m >/dev/null 2>&1 || past "$end"; do sleep 0.02; done
    wmctrl -m >/dev/null 2>&1 || die "openbox did not start: $(cat "$E2E_TMP/openbox.log")"
  fi
  spawn "$E2E_TMP/watch.log" "$FW_WATCH"
  end=$(deadline 10)
  until grep -q ' ready$' "$E2E_TMP/watch.log" || past "$end"; do sleep 0.02; done
  grep -q ' ready$' "$E2E_TMP/watch.log" || die "the window watcher did not start"
  log "display $DISPLAY"
}

# launch [VAR=value ...] [-- PROGRAM]: starts the program (the built one unless given), sound
# into nothing unless said otherwise; its stderr goes to $E2E_TMP/stderr.
launch() {
  local vars=(SDL_AUDIODRIVER=dummy) program=$FW_BIN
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

# at SECONDS: sleeps until that long after the launch (in a way the watchdog can interrupt).
at() {
  local rest
  rest=$(awk -v a="$FW_T0" -v b="$EPOCHREALTIME" -v s="$1" 'BEGIN { d = a + s - b; print (d > 0 ? d : 0) }')
  sleep "$rest" &
  E2E_NAP=$!
  wait "$E2E_NAP"
  E2E_NAP=
}

# event KIND NAME: the first watcher line of that kind (map/unmap) for a window of that title
# ("" is the untitled dark window), as "TIME ID FRAME CLIENT" with TIME since the launch.
event() {
  awk -v t0="$FW_T0" -v kind="$1" -v name="$2" '
    $2 != kind { next }
    { title = $0; for (i = 0; i < 5; i++) sub(/^[^ ]* ?/, "", title) }
    title == name { printf "%.3f %s %s %s\n", $1 - t0, $3, $4, $5; exit }' "$E2E_TMP/watch.log"
}

# mapped_titles: the titles of every window of the program ever mapped, quoted, one a line.
mapped_titles() {
  awk '$2 == "map" { title = $0; for (i = 0; i < 5; i++) sub(/^[^ ]* ?/, "", title); print "\"" title "\"" }' \
    "$E2E_TMP/watch.log" | sort -u
}

# wait_event KIND NAME TIMEOUT: waits for that event; prints it as event does, or fails.
wait_event() {
  local end line
  end=$(deadline "$3")
  until line=$(event "$1" "$2") && [ -n "$line" ]; do
    past "$end" && die "no $1 of the window '$2' within $3 s"
    sleep 0.02
  done
  echo "$line"
}

# wait_exit TIMEOUT: waits for the program to end; sets FW_STATUS and FW_EXIT (s since launch),
# or fails (and the clean-up kills it).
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

# frame ID: the top-level window (the window manager's frame) that holds the window ID.
frame() {
  local w=$1 parent root
  root=$(xwininfo -root | awk '/Window id:/ { print $4 }')
  while :; do
    parent=$(xwininfo -children -id "$w" | awk '/Parent window id:/ { print $4 }')
    [ "$parent" == "$root" ] && break
    w=$parent
  done
  echo "$w"
}

# geometry ID: "X,Y WxH state" of a window, X and Y on the screen.
geometry() {
  xwininfo -id "$1" | awk '
    /Absolute upper-left X:/ { x = $4 } /Absolute upper-left Y:/ { y = $4 }
    /^ *Width:/ { w = $2 } /^ *Height:/ { h = $2 } /Map State:/ { s = $3 }
    END { printf "%s,%s %sx%s %s\n", x, y, w, h, s }'
}

# The program's windows, as "ID TITLE" lines.
our_windows() {
  local w
  for w in $(xdotool search --class '^fakewipe$' 2>/dev/null); do
    printf '0x%x %s\n' "$w" "$(xprop -id "$w" -notype _NET_WM_NAME | sed -n 's/^_NET_WM_NAME = "\(.*\)"$/\1/p')"
  done
}

# close_box FRAME: the centre of the frame's close box, "X Y" on the screen. openbox puts it at the
# right end of the title bar: the rightmost small square window near the frame's top edge.
close_box() {
  local top
  top=$(geometry "$1" | cut -d' ' -f1 | cut -d, -f2)
  xwininfo -tree -id "$1" | awk -v top="$top" '
    match($0, /[0-9]+x[0-9]+[+-][0-9]+[+-][0-9]+ +[+-][0-9]+[+-][0-9]+$/) {
      split(substr($0, RSTART), f, /[ x+]+/)
      w = f[1]; h = f[2]; x = f[5]; y = f[6]
      if (w == h && w >= 8 && w <= 24 && y - top < 24 && x > best) { best = x; bx = x + w / 2; by = y + h / 2 }
    }
    END { if (best) printf "%d %d\n", bx, by }'
}

# click X Y: a real button press and release at that point of the screen.
click() { xdotool mousemove --sync "$1" "$2" click 1; }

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
