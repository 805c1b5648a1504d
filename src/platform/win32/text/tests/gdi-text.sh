#!/usr/bin/env bash
# Runs the GDI text tests under Wine as the label sizes need it: a fresh 32-bit prefix in which
# Times New Roman and Arial are Liberation Serif and Sans (Wine has neither), and FreeType hinting
# as Windows' TrueType interpreter does.
#   gdi-text.sh FW_GDI_TEXT_TESTS_EXE [gtest arguments]
set -euo pipefail
exe=$1
shift
tmp=$(mktemp -d "${TMPDIR:-/tmp}/fw-gdi-text.XXXXXX")
export WINEPREFIX=$tmp/prefix WINEARCH=win32 WINEDEBUG=-all HOME=$tmp
cleanup() {
  wineserver -k 2>/dev/null || true
  rm -rf "$tmp"
}
trap cleanup EXIT
wineboot -i >"$tmp/wineboot.log" 2>&1
substitutes='HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes'
wine reg add "$substitutes" /v "Times New Roman" /d "Liberation Serif" /f >/dev/null
wine reg add "$substitutes" /v "Arial" /d "Liberation Sans" /f >/dev/null
wineserver -w
FREETYPE_PROPERTIES=truetype:interpreter-version=35 wine "$exe" "$@"
