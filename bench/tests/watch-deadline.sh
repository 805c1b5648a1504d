#!/usr/bin/env bash
# fw_watch keeps its deadline when the X server stops answering: against a stopped Xvfb its
# connection never completes, yet it must end with status 1 soon after the deadline, and end the
# program it started.
#   watch-deadline.sh FW_WATCH START_XVFB
set -euo pipefail

watch=$1
start_xvfb=$2
work=$(mktemp -d)
xvfb_pid=
cleanup() {
  if [ -n "$xvfb_pid" ]; then
    kill -CONT "$xvfb_pid" 2>/dev/null || true
    kill -TERM "$xvfb_pid" 2>/dev/null || true
  fi
  [ -f "$work/pid" ] && kill -KILL "$(cat "$work/pid")" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

exec {x}< <(exec "$start_xvfb")
read -r display xvfb_pid <&"$x"
kill -STOP "$xvfb_pid"

for mode in start show; do
  rm -f "$work/pid"
  args=(start)
  [ "$mode" = show ] && args=(show WARNING REVEAL)
  began=$SECONDS
  status=0
  # The child writes its pid, then waits; the watch's deadline is 1 s, its backstop 5 s later.
  # shellcheck disable=SC2016 # $$ is the child shell's own
  DISPLAY=$display timeout 40 "$watch" "${args[@]}" --deadline 1 -- \
    bash -c 'echo $$ >"$0"; exec sleep 60' "$work/pid" 2>"$work/err" || status=$?
  took=$((SECONDS - began))
  if [ "$status" -ne 1 ]; then
    echo "fw_watch $mode: status $status after ${took} s, not 1 (124: it hung)" >&2
    cat "$work/err" >&2
    exit 1
  fi
  if [ "$took" -gt 20 ]; then
    echo "fw_watch $mode: ended only after ${took} s" >&2
    exit 1
  fi
  grep -q 'did not answer' "$work/err" || { echo "fw_watch $mode: no word of why" >&2; cat "$work/err" >&2; exit 1; }
  # The program was started before the watch gave up on the server, or never at all.
  if [ -f "$work/pid" ]; then
    pid=$(cat "$work/pid")
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    if kill -0 "$pid" 2>/dev/null; then
      echo "fw_watch $mode: the program it started is still running" >&2
      exit 1
    fi
  fi
done
echo "fw_watch kept its deadline against a server that does not answer"
