#!/usr/bin/env bash
# Builds the Debian package and checks it as a user would meet it: lintian, the desktop entry,
# installing it with apt-get, starting /usr/games/fakewipe on a private X server until its warning
# window is up, closing that window, and removing the package again.
#   usage: scripts/package-check.sh [BUILD-DIR]    (default: build-pkg)
# Leaves the machine as it found it, also when a step fails. Runs as root or through sudo.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-pkg}
title="Операционная система"

apt=(apt-get -y -q -o DPkg::Lock::Timeout=300)
[ "$(id -u)" -ne 0 ] && apt=(sudo "${apt[@]}")
export DEBIAN_FRONTEND=noninteractive LC_ALL=C.UTF-8

say() { echo "package-check [${SECONDS} s]: $*"; }
fail() {
  say "FAILED: $*" >&2
  exit 1
}

# grep reads to the end (no -q) so that, under pipefail, the writer never dies of a closed pipe.
installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep ' installed$' >/dev/null; }
installed fakewipe && fail "a fakewipe package is installed already; remove it first (apt-get purge fakewipe)"

tmp=$(mktemp -d)
pulled=()
we_installed=false
pids=()
cleanup() {
  local status=$?
  # The program first, then its window manager, then its X server.
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    kill "${pids[i]}" 2>/dev/null || true
    wait "${pids[i]}" 2>/dev/null || true
  done
  if $we_installed; then
    say "removing the package"
    "${apt[@]}" purge fakewipe "${pulled[@]}" >/dev/null || status=1
  fi
  rm -rf "$tmp"
  exit $status
}
trap cleanup EXIT
trap 'exit 130' INT TERM

say "building the package in $build"
# Debian's own build flags, so the program gets the hardening every Debian binary has.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
# Only what the package holds is built, without the tests (nor GoogleTest), so cpack must not
# build everything first.
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON \
  -DBUILD_TESTING=OFF -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON \
  -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >"$tmp/configure.log" 2>&1 ||
  { cat "$tmp/configure.log"; fail "cmake could not configure $build"; }
cmake --build "$build" -j"$(nproc)" --target fakewipe fw_sounds fw_packaging_files >"$tmp/build.log" 2>&1 ||
  { cat "$tmp/build.log"; fail "the build failed"; }
rm -f "$build"/fakewipe_*.deb
(cd "$build" && cpack -G DEB) >"$tmp/cpack.log" 2>&1 || { cat "$tmp/cpack.log"; fail "cpack failed"; }
debs=("$build"/fakewipe_*.deb)
if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then fail "cpack made no fakewipe_*.deb in $build"; fi
deb=${debs[0]}
say "built $deb"
# A game: Debian's section for it, and /usr/games for the program (policy 11.11).
section=$(dpkg-deb -f "$deb" Section)
[ "$section" = games ] || fail "the package's section is \"$section\", not games"

say "lintian (errors fail, warnings are shown)"
lintian --fail-on error "$deb" || fail "lintian found errors in $deb"

# apt reads local packages as its unprivileged user, which may not reach the work tree.
cp "$deb" "$tmp/"
chmod 755 "$tmp"
chmod 644 "$tmp/${deb##*/}"
local_deb="$tmp/${deb##*/}"
# What installing pulls in besides fakewipe is removed with it afterwards.
mapfile -t pulled < <("${apt[@]}" -s install "$local_deb" | awk '$1 == "Inst" && $2 != "fakewipe" { print $2 }')
say "installing it${pulled[*]:+ with ${pulled[*]}}"
we_installed=true
"${apt[@]}" install "$local_deb" >"$tmp/install.log" 2>&1 || { cat "$tmp/install.log"; fail "apt-get could not install $deb"; }

for f in /usr/games/fakewipe /usr/share/applications/fakewipe.desktop \
  /usr/share/icons/hicolor/32x32/apps/fakewipe.png /usr/share/man/man6/fakewipe.6.gz \
  /usr/share/doc/fakewipe/copyright \
  "/usr/share/games/fakewipe/d/My progects and video/Program/sounds/"{floor3,expmedium2,50x50}.wav; do
  [ -f "$f" ] || fail "the package did not install $f"
done
file -b /usr/share/icons/hicolor/32x32/apps/fakewipe.png | grep '^PNG image data, 32 x 32, 8-bit/color RGBA' >/dev/null ||
  fail "the icon is not a 32 x 32 RGBA PNG"
# The program stands on Xlib and the desktop's sound server alone; libpulse and libasound load
# when a cue plays, so they are not linked either.
if ldd /usr/games/fakewipe | grep -Ei 'sdl|libpulse|libasound'; then
  fail "the installed program links libraries it must not"
fi
say "ldd: $(ldd /usr/games/fakewipe | wc -l) shared libraries, none of SDL"
say "desktop-file-validate"
desktop-file-validate /usr/share/applications/fakewipe.desktop || fail "the desktop entry is not valid"

# A private X server on a free display.
exec {server}< <(exec tests/tools/start-xvfb --screen 1280x1024x24 --log "$tmp/xvfb.log")
pids+=("$!")
read -r display _ <&"$server" || fail "Xvfb did not start"
exec {server}<&-
export DISPLAY=$display
openbox >"$tmp/openbox.log" 2>&1 &
pids+=("$!")
# Deadlines in time, not in tries: on a busy machine each try itself takes a while.
end=$((SECONDS + 20))
while [ "$SECONDS" -lt "$end" ]; do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep 'window id' >/dev/null && break
  sleep 0.05
done
xprop -root _NET_SUPPORTING_WM_CHECK | grep 'window id' >/dev/null || fail "openbox did not start on $display"
# openbox names itself early, while it still reads its theme, and a window mapped then may never
# be managed: it is ready once it has taken over a window of its own kind, a throwaway xmessage
# (started again every 3 s, since the first may be mapped in that while itself).
managed=false
end=$((SECONDS + 30))
while [ "$SECONDS" -lt "$end" ] && ! $managed; do
  xmessage -title fw-probe probe >/dev/null 2>&1 &
  probe=$!
  pids+=("$probe")
  again=$((SECONDS + 3))
  while [ "$SECONDS" -lt "$again" ]; do
    if wmctrl -l 2>/dev/null | grep ' fw-probe$' >/dev/null; then
      managed=true
      break
    fi
    sleep 0.05
  done
  kill "$probe" 2>/dev/null
  wait "$probe" 2>/dev/null || true
done
$managed || fail "openbox took over no window on $display"

say "running /usr/games/fakewipe on $display"
/usr/games/fakewipe >"$tmp/fakewipe.log" 2>&1 &
program=$!
pids+=("$program")
shown=false
end=$((SECONDS + 30))
while [ "$SECONDS" -lt "$end" ]; do
  if wmctrl -l 2>/dev/null | grep -F " $title" >/dev/null; then
    shown=true
    break
  fi
  kill -0 $program 2>/dev/null || break
  sleep 0.05
done
$shown || { cat "$tmp/fakewipe.log"; fail "the window \"$title\" never came up"; }
say "its window \"$title\" is up; closing it"
wmctrl -F -c "$title" || fail "wmctrl could not close the window \"$title\""
end=$((SECONDS + 5))
while [ "$SECONDS" -lt "$end" ]; do
  kill -0 $program 2>/dev/null || break
  sleep 0.05
done
kill -0 $program 2>/dev/null && fail "fakewipe was still running 5 s after its window was closed"
status=0
wait $program || status=$?
[ $status -eq 0 ] || { cat "$tmp/fakewipe.log"; fail "fakewipe exited with status $status"; }

say "passed"
