#!/usr/bin/env bash
# The Win32 window system's own tests, which need a display: under Wine on an X server of their
# own with no window manager, where what takes the foreground is up to Wine and the tests alone.
#   window-system.sh ... FW_WIN32_TESTS.EXE
source "$(dirname "$0")/lib.sh"
start_x --no-wm
start_wine
if timeout 50 wine "${WINE_ARGS[0]}" >"$E2E_TMP/tests.log" 2>&1; then
  pass "$(grep -F '[  PASSED  ]' "$E2E_TMP/tests.log")"
else
  cat "$E2E_TMP/tests.log" >&2
  fail "the window system's tests failed"
fi
finish
