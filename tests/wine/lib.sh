# shellcheck shell=bash
# The harness of the Windows build's end-to-end tests under Wine, sourced by each test script as
#   source lib.sh FAKEWIPE.EXE WATCH ONSETS OUTDIR TEMPLATE TOOLS [test's own arguments]
# (TEMPLATE: the prefix to copy; TOOLS: the folder of the Win32 test tools.)
# It is the Linux harness (../e2e/lib.sh: an X server of the test's own, a window manager or none,
# the window watcher, the helpers that read X windows), plus a copy of the template prefix with a
# wineserver of its own, ended with everything in it when the script exits. Wine maps each
# top-level Win32 window to an X window of the class "fakewipe.exe", so the X side reads them as it
# reads the Linux build's; fw_wine_probe reads the same windows as Win32 sees them.

WINE_HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
E2E_NAME=wine-$(basename "$0" .sh)
E2E_CLASS=fakewipe.exe
E2E_SKIP_SIZE=1,1
source "$WINE_HERE/../e2e/lib.sh" "$1" "$2" "$3" "$4"
WINE_TEMPLATE=$5
WINE_PROBE=$6/fw_wine_probe.exe
WINE_MISBEHAVER=$6/fw_wine_misbehaver.exe
WINE_ARGS=("${@:7}")
source "$WINE_HERE/prefix.sh"

WINE_COLOURS=()

WARNING="Операционная система"
REVEAL="Поздравления!"

# start_wine: the test's prefix and its wineserver, and Wine's desktop process on the display, so
# that what Wine starts once per session is not part of the program's start-up. Call after start_x.
start_wine() {
  export WINEPREFIX=$E2E_TMP/prefix HOME=$E2E_TMP/home
  mkdir -p "$HOME"
  wine_copy "$WINE_TEMPLATE" "$WINEPREFIX"
  wine_end_stale "$WINEPREFIX"
  E2E_AT_END+=("wine_end '$WINEPREFIX'")
  # The desktop's colours of the test's own (NAME "R G B" pairs), before the session reads them.
  if [ "${#WINE_COLOURS[@]}" -gt 0 ]; then
    wine_colours "$WINEPREFIX" "${WINE_COLOURS[@]}" || die "cannot set the colours"
    wine_end "$WINEPREFIX"
  fi
  # Persistent until the clean-up or wine_end ends it: the probe's short runs do not restart it.
  # Waited for until it listens: a wine started before would start a server of its own, and this
  # one, finding the prefix taken, would end at once (and strace would trace nothing).
  # Started again while a server that was told to end still holds the prefix.
  local end tries
  for tries in 1 2 3; do
    spawn "$E2E_TMP/wineserver.log" wineserver -f -p
    WINE_SERVER=${E2E_PIDS[-1]}
    end=$(deadline 20)
    until [ -S "/proc/$WINE_SERVER/cwd/socket" ] || ! kill -0 "$WINE_SERVER" 2>/dev/null ||
      past "$end"; do sleep 0.05; done
    [ -S "/proc/$WINE_SERVER/cwd/socket" ] && break
    [ "$tries" = 3 ] || wine_end "$WINEPREFIX"
  done
  [ -S "/proc/$WINE_SERVER/cwd/socket" ] ||
    die "the wineserver does not listen: $(cat "$E2E_TMP/wineserver.log")"
  # With no window manager, Wine is told not to wait for one: else each hide of a window that it
  # leaves to the window manager waits 2 s for the withdrawal that never comes.
  if [ -z "$E2E_WM" ]; then
    timeout 30 wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f \
      >"$E2E_TMP/reg.log" 2>&1 || die "wine reg add failed: $(cat "$E2E_TMP/reg.log")"
  fi
  wine_desktop
}

# wine_desktop: Wine's desktop process, started by the probe's window.
wine_desktop() {
  local end
  spawn "$E2E_TMP/session.log" wine "$WINE_PROBE" session
  end=$(deadline 20)
  until probe window "fw_wine_probe session" >/dev/null 2>&1 || past "$end"; do sleep 0.1; done
  probe window "fw_wine_probe session" >/dev/null ||
    die "Wine's session did not start: $(tail -n 5 "$E2E_TMP/session.log")"
}

# registry_state FILE: the whole registry as the wineserver holds it now (regedit's export, in
# UTF-8), without ending the session.
registry_state() {
  local exported=$1.utf16
  timeout 60 wine regedit /E "$(winepath -w "$exported")" >/dev/null 2>&1 ||
    die "regedit cannot export the registry"
  iconv -f UTF-16 -t UTF-8 "$exported" | tr -d '\r' >"$1"
  rm -f "$exported"
}

# registry_changes BEFORE AFTER: the lines that differ between two states of the registry, but for
# the keys of Wine's own in-memory copy of the system parameters, which Wine's user32 makes as a
# program starts and never saves (Windows has no such key).
registry_changes() {
  diff <(registry_saved "$1") <(registry_saved "$2") | grep '^[<>]' || true
}
registry_saved() {
  awk '/^\[/ { volatile = index($0, "\\Software\\Wine\\Temporary System Parameters") > 0 }
    !volatile' "$1"
}

# "${STRACE[@]}" PROGRAM...: the program with every change it asks of the Unix side's files
# traced by strace (into $E2E_TMP/strace.PID, one file a process). Wine's server opens the files a
# program asks for and hands it the descriptor: strace_server traces the wineserver as well
# until unix_writes lists what both did.
STRACE_CALLS=(-f --seccomp-bpf -e
  "trace=open,openat,creat,rename,renameat,renameat2,unlink,unlinkat,mkdir,mkdirat,rmdir,truncate,ftruncate,link,linkat,symlink,symlinkat,chmod,fchmodat,utimensat")
STRACE=(strace -qq -ff -o "$E2E_TMP/strace" "${STRACE_CALLS[@]}")
strace_server() {
  local end
  spawn "$E2E_TMP/strace-server.log" strace -ff -o "$E2E_TMP/strace" "${STRACE_CALLS[@]}" \
    -p "$WINE_SERVER"
  E2E_SERVER_TRACE=${E2E_PIDS[-1]}
  end=$(deadline 10)
  # Its own words for the attach: "attached" alone is also in its warnings.
  until grep -q "Process $WINE_SERVER attached" "$E2E_TMP/strace-server.log" || past "$end"; do
    sleep 0.05
  done
  grep -q "Process $WINE_SERVER attached" "$E2E_TMP/strace-server.log" ||
    die "strace cannot trace the wineserver: $(cat "$E2E_TMP/strace-server.log")"
}
# unix_writes: what the traced processes changed or opened for writing, one line each, into
# $E2E_TMP/writes: opens that write, create or truncate, and every rename, removal, new folder or
# link, change of size, mode or times that succeeded; not the kernel's /proc and /dev, where a
# thread names itself, nor the wineserver's saves of the registry (registry_changes says whether
# anything in it changed; server_saves lists them). Called in the script's own shell, not in a
# pipe or $(...): a subshell cannot wait for the server's strace, and would read its trace before
# strace has written it out.
unix_writes() {
  if [ -n "${E2E_SERVER_TRACE:-}" ]; then
    # Ended on its own, it has written what it traced: the checks on it say whether that is enough.
    kill -INT "$E2E_SERVER_TRACE" 2>/dev/null ||
      log "the wineserver's strace had ended before it was stopped:" \
        "$(tail -n 3 "$E2E_TMP/strace-server.log" | tr '\n' ' ')"
    wait "$E2E_SERVER_TRACE" 2>/dev/null || true
    E2E_SERVER_TRACE=
  fi
  cat "$E2E_TMP"/strace.* 2>/dev/null |
    grep -E '^(open|openat|creat)\(.*(O_WRONLY|O_RDWR|O_CREAT|O_TRUNC)|^(creat|rename|renameat2?|unlink|unlinkat|mkdir|mkdirat|rmdir|truncate|ftruncate|link|linkat|symlink|symlinkat|chmod|fchmodat|utimensat)\(' |
    grep -v ' = -1 ' | grep -Ev '"/(proc|dev)/' >"$E2E_TMP/unix-writes" || true
  grep -Ev "$SERVER_SAVES" "$E2E_TMP/unix-writes" >"$E2E_TMP/writes" || true
  rm -f "$E2E_TMP"/strace.*
}
server_saves() { grep -E "$SERVER_SAVES" "$E2E_TMP/unix-writes" || true; }
# The wineserver saves a registry file into a new one, then renames it over the old. The new one
# is named "reg" and its pid in hex, then a 4-digit count: 7 digits where the pid is below 0x1000,
# as on a machine just started.
SERVER_SAVES='"reg[0-9a-f]+\.tmp"|"(system|user|userdef)\.reg"[,)]'


# probe ARG...: fw_wine_probe in the test's prefix (at most 20 s).
probe() { timeout 20 wine "$WINE_PROBE" "$@"; }

# win_window TITLE: "outer X,Y WxH client X,Y WxH style ... visible 0|1 owned 0|1" of the program's
# window of that title, as Win32 has it.
win_window() { probe window "$1"; }
# win_outer TITLE / win_client TITLE: "X,Y WxH" of the window's outer and client rectangles.
win_outer() { win_window "$1" | awk '{ print $2, $3 }'; }
win_client() { win_window "$1" | awk '{ print $5, $6 }'; }

# wait_win_outer TITLE X,Y SECONDS: waits until the window's outer corner is at X,Y.
wait_win_outer() {
  local end
  end=$(deadline "$3")
  until [ "$(win_outer "$1" | cut -d' ' -f1)" == "$2" ] || past "$end"; do sleep 0.05; done
}

# start_wine_show [VAR=value ...]: the program under Wine, as start_show starts the Linux build.
start_wine_show() { start_show "$@" -- wine "$FW_BIN"; }

# expect_same_place ID TITLE: the X window ID is where Win32 has the window: its client area
# under a window manager, which draws the frame; its whole outer rectangle with none, where Wine
# draws the frame itself.
expect_same_place() {
  local place what=client
  if [ -n "$E2E_WM" ]; then place=$(win_client "$2"); else
    place=$(win_outer "$2")
    what=outer
  fi
  check "X window of '$2' (place size) = Win32's $what" "$(geometry "$1" | cut -d' ' -f1,2)" \
    "$place"
}

# click_client TITLE X Y: a real button press and release at X,Y in the client area of the
# window of that title, as Win32 has it.
click_client() {
  local xy
  xy=$(win_client "$1" | cut -d' ' -f1)
  xdotool mousemove --sync $((${xy%,*} + $2)) $((${xy#*,} + $3)) click 1
}

# The folder of the sounds, where the program's fixed names point: "D:\My progects and
# video\Program\sounds" under the executable's own folder.
SOUNDS_SUBDIR="d/My progects and video/Program/sounds"
wine_sounds() { echo "$(dirname "$FW_BIN")/$SOUNDS_SUBDIR"; }

# copy_program FOLDER: the executable and its sounds, laid out as the zip holds them.
copy_program() {
  mkdir -p "$1/$SOUNDS_SUBDIR"
  cp "$FW_BIN" "$1/"
  cp "$(wine_sounds)"/*.wav "$1/$SOUNDS_SUBDIR/"
}
