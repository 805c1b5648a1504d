#!/usr/bin/env bash
# A sound server of its own for the tests and benchmarks: PulseAudio, or PipeWire serving the
# same protocol through pipewire-pulse, with one null sink, "nul", the default, listening in the
# runtime directory RUNTIME (made if it is not there, private) and seeing HOME as its home.
# Once the sink answers it writes one "pid N" line for each server process, then "ready", to
# stdout, and stays until it is ended (TERM or INT end the servers with it; they die with it
# too). Its own messages and the servers' go to stderr.
#   sound-server.sh pulseaudio|pipewire RUNTIME [HOME]
set -uo pipefail
server=$1
runtime=$2
home=${3:-$runtime/home}
mkdir -p "$runtime"
chmod 700 "$runtime"
mkdir -p "$home"
bus=unix:path=$runtime/bus
# The servers and their tools see only the private runtime directory, home and session bus.
env=(env -i PATH="/usr/local/bin:/usr/bin:/bin" XDG_RUNTIME_DIR="$runtime" HOME="$home"
  DBUS_SESSION_BUS_ADDRESS="$bus")
pids=()

end() {
  local i
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill -TERM "${pids[i]}" 2>/dev/null; done
  wait "${pids[@]}" 2>/dev/null
  exit 0
}
trap end TERM INT

start() {  # start COMMAND...: in the background, dying with this script
  setpriv --pdeathsig KILL -- "${env[@]}" "$@" >&2 &
  pids+=($!)
}

# await WHAT COMMAND...: until COMMAND succeeds, 20 s at most.
await() {
  local what=$1 i
  shift
  for i in $(seq 400); do
    "$@" >/dev/null 2>&1 && return
    sleep 0.05
  done
  echo "sound-server.sh: $server: $what within 20 s" >&2
  exit 1
}

case $server in
  pulseaudio)
    start pulseaudio -n --daemonize=no --exit-idle-time=-1 --load="module-null-sink sink_name=nul" \
      --load=module-native-protocol-unix
    ;;
  pipewire)
    start dbus-daemon --session --address="$bus" --nofork --nopidfile
    await "no session bus" test -S "$runtime/bus"
    start pipewire
    await "no pipewire" test -S "$runtime/pipewire-0"
    start wireplumber
    start pipewire-pulse
    # No client before its socket is there: libpulse would make the runtime's pulse directory
    # first, and pipewire-pulse does not share one it did not make.
    await "no pipewire-pulse socket" test -S "$runtime/pulse/native"
    await "no pipewire-pulse" "${env[@]}" pactl info
    "${env[@]}" pactl load-module module-null-sink sink_name=nul >/dev/null
    "${env[@]}" pactl set-default-sink nul
    ;;
  *)
    echo "sound-server.sh: no such sound server: $server" >&2
    exit 2
    ;;
esac
await "no null sink" bash -c '"$@" pactl list short sinks | grep -qw nul' - "${env[@]}"
for pid in "${pids[@]}"; do echo "pid $pid"; done
echo ready
wait
exit 0
