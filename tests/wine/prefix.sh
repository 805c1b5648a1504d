# shellcheck shell=bash
# Wine prefixes for the tests: a 32-bit template made fresh once per test run, and a copy of it for
# each test, so that tests run side by side, each with a wineserver of its own.
#
#   bash prefix.sh make TEMPLATE    makes the template (replacing one that is there)
#   source prefix.sh                gives wine_make, wine_copy and wine_end to a script

# Quiet, no menu entries or file associations written into the home, no Mono or Gecko to look for.
export WINEDEBUG=-all WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d"
# FreeType under Wine hints as Windows' TrueType interpreter does only when told to.
export FREETYPE_PROPERTIES=truetype:interpreter-version=35

# wine_make TEMPLATE: a fresh 32-bit prefix where the layouts' fonts resolve to the
# metric-compatible Liberation faces; made beside TEMPLATE and moved into place whole, so a
# half-made one is never used.
wine_make() {
  local template=$1 new=$1.new face
  rm -rf "$new"
  mkdir -p "$(dirname "$template")"
  WINEPREFIX=$new WINEARCH=win32 DISPLAY='' timeout 120 wineboot -i >"$new.log" 2>&1 || {
    echo "wineboot failed: $(tail -n 5 "$new.log")" >&2
    return 1
  }
  for face in "Times New Roman=Liberation Serif" "Arial=Liberation Sans"; do
    WINEPREFIX=$new DISPLAY='' timeout 60 wine reg add \
      'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes' \
      /v "${face%%=*}" /d "${face#*=}" /f >>"$new.log" 2>&1 || {
      echo "wine reg add failed: $(tail -n 5 "$new.log")" >&2
      return 1
    }
  done
  # The desktop's colours those of the classic Windows scheme the layouts were drawn on, as the
  # Linux build paints them: Wine's own differ from every Windows release's. A test that wants
  # other colours sets them in its own copy.
  wine_colours "$new" Window "255 255 255" WindowText "0 0 0" Hilight "10 36 106" \
    ButtonFace "212 208 200" ButtonShadow "128 128 128" ButtonHilight "255 255 255" \
    ButtonDkShadow "64 64 64" ButtonLight "212 208 200" || return 1
  wine_end "$new"
  rm -rf "$template" "$new.log"
  mv "$new" "$template"
}

# wine_colours PREFIX NAME "R G B" ...: the desktop's colours of those names in the prefix
# (HKCU\Control Panel\Colors), read by Wine when its session starts.
wine_colours() {
  local prefix=$1 file
  shift
  file=$(mktemp "${TMPDIR:-/tmp}/fw-colours.XXXXXX.reg")
  {
    printf 'Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Control Panel\\Colors]\r\n'
    while [ $# -ge 2 ]; do
      printf '"%s"="%s"\r\n' "$1" "$2"
      shift 2
    done
  } >"$file"
  WINEPREFIX=$prefix DISPLAY='' timeout 60 wine reg import "$(winepath -w "$file" 2>/dev/null)" \
    >>"$prefix.log" 2>&1
  local status=$?
  rm -f "$file"
  [ "$status" -eq 0 ] || echo "wine reg import failed: $(tail -n 5 "$prefix.log")" >&2
  return "$status"
}

# wine_copy TEMPLATE PREFIX: a prefix of the test's own. The system's DLLs (nine tenths of it)
# are shared, since Wine only ever reads them: as hard links, or, where PREFIX is on another file
# system than TEMPLATE (a /tmp of its own), as symbolic links (a copy would be half a gigabyte a
# test). The rest, which Wine or a program may write (the registry, the users' folders, win.ini),
# is copied.
wine_copy() {
  local dlls=drive_c/windows/system32
  mkdir -p "$2"
  tar -C "$1" --exclude="./$dlls" -cf - . | tar -C "$2" -xf -
  cp -al "$1/$dlls" "$2/$dlls" 2>/dev/null && return 0
  rm -rf "${2:?}/$dlls"
  cp -as "$(cd "$1" && pwd)/$dlls" "$2/$dlls"
}

# wine_server_name PREFIX: the folder PREFIX's server works in, named after its device and inode.
wine_server_name() {
  local inode
  inode=$(stat -c %i "$1" 2>/dev/null || echo 0)
  echo "server-$(stat -c %D "$1" 2>/dev/null)-$(printf %x "$inode")"
}

# wine_end PREFIX: ends the prefix's wineserver and every Wine process in it, waits (10 s at most)
# until the server is gone, and removes what it keeps outside the prefix, its server folder.
# (Killed outright, the server would leave its system processes running, and holding the test's
# output open.)
wine_end() {
  local server
  server=$(wine_server_name "$1")
  WINEPREFIX=$1 timeout 10 wineserver -k 2>/dev/null
  WINEPREFIX=$1 timeout 10 wineserver -w 2>/dev/null
  rm -rf "${TMPDIR:-/tmp}"/wine-*/"$server" "/tmp/.wine-$(id -u)/$server"
  return 0
}

# wine_end_stale PREFIX: ends whatever still works in the folder PREFIX's server would use. A
# server of a prefix since removed (its test's clean-up past its deadline on a busy machine)
# holds the folder of any new prefix that gets the same inode, and the new prefix's server,
# finding it taken, would end at once without a word.
wine_end_stale() {
  local server p end left=1
  server=$(wine_server_name "$1")
  end=$((SECONDS + 10))
  while [ "$left" = 1 ] && [ "$SECONDS" -lt "$end" ]; do
    left=0
    for p in /proc/[0-9]*; do
      [[ $(readlink "$p/cwd" 2>/dev/null) == */"$server" ]] || continue
      [ "$left" = 1 ] || echo "ending what still works in $server, of a removed prefix" >&2
      left=1
      kill -KILL "${p#/proc/}" 2>/dev/null || true
    done
    [ "$left" = 0 ] || sleep 0.05
  done
  rm -rf "${TMPDIR:-/tmp}"/wine-*/"$server" "/tmp/.wine-$(id -u)/$server"
  return 0
}

if [ "${BASH_SOURCE[0]}" == "$0" ]; then
  set -euo pipefail
  [ $# -eq 2 ] && [ "$1" == make ] || {
    echo "usage: $0 make TEMPLATE" >&2
    exit 2
  }
  wine_make "$2"
fi
