#!/usr/bin/env bash
# Installs the Debian packages fakewipe needs: to build and run it, or with --tests also what its
# tests, sanitizer and fuzzing runs, package check and benchmark use. Idempotent.
set -euo pipefail

# Building and running the program.
packages=(
  build-essential cmake pkg-config
  libfreetype-dev libfontconfig-dev libexpat1-dev fonts-liberation2 libpng-dev libx11-dev libxext-dev libxrandr-dev
  # The sound libraries' headers (the program loads the libraries when a cue plays).
  libpulse-dev libasound2-dev
  # The system-call filter the program loads at start, made at build time.
  libseccomp-dev
)
if [ "${1:-}" == "--tests" ]; then
  packages+=(
    googletest libgtest-dev
    # The real program under its own X server, observed from outside.
    xvfb xauth openbox x11-utils xdotool wmctrl imagemagick
    # The benchmark's watcher and peers.
    libxdamage-dev libxft-dev zenity
    # The package check.
    dpkg-dev lintian desktop-file-utils file
    # The test command's format check and shellcheck.
    clang-format shellcheck
    # The traced fault tests, the fuzzers and LeakSanitizer.
    strace clang-14 libclang-rt-14-dev
    # The show under the common window managers and in Wayland sessions; xrandr for the monitors,
    # xrdb for the screen's density.
    mutter metacity xfwm4 icewm xwayland dbus-daemon kwin-x11 kwin-wayland kwin-style-breeze
    i3-wm sway x11-xserver-utils
    # The benchmark: sound servers with null sinks, and X core fonts with Cyrillic for xmessage.
    pulseaudio pulseaudio-utils pipewire pipewire-pulse wireplumber xfonts-base
    # A desktop's many fonts (the benchmark's second font set; a face without Cyrillic, and
    # URW's fonts, for the fault tests).
    fonts-noto-core fonts-noto-extra fonts-noto-cjk fonts-urw-base35 fonts-dejavu-core
    # The Windows build (scripts/windows.sh) and the 32-bit Wine its tests run it under.
    g++-mingw-w64-i686 wine wine32
  )
elif [ $# -gt 0 ]; then
  echo "usage: $0 [--tests]" >&2
  exit 2
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
# wine32 is an i386 package: the architecture must be known before the package lists are read.
if [[ " ${missing[*]} " == *" wine32 "* ]] && [[ " $(dpkg --print-foreign-architectures | tr '\n' ' ') " != *" i386 "* ]]; then
  $sudo dpkg --add-architecture i386
fi
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
