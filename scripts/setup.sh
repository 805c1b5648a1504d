#!/usr/bin/env bash
# Installs every Debian package fakewipe needs to build, run and test. Idempotent.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libsdl2-dev libfreetype-dev libfontconfig-dev fonts-liberation2 libpng-dev libx11-dev
  # Building: the sound libraries' headers (the program loads the libraries when a cue plays).
  libpulse-dev libasound2-dev
  googletest libgtest-dev
  xvfb xauth openbox x11-utils xdotool wmctrl imagemagick
  libxdamage-dev zenity
  dpkg-dev lintian desktop-file-utils file
  strace clang-14 libclang-rt-14-dev
  # Only the tests: sound servers of their own, with a null sink to record.
  pulseaudio pulseaudio-utils pipewire pipewire-pulse wireplumber dbus-daemon
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
