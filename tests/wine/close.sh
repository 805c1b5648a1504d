#!/usr/bin/env bash
# The main window's close ends the program at once with status 0, before anything else is shown:
# by the window manager's close (WM_DELETE_WINDOW, as openbox's Alt+F4 sends it), or with no window
# manager by Alt+F4, which Windows' own key handling turns into the close.
#   close.sh ... wm-delete|alt-f4
source "$(dirname "$0")/lib.sh"
CLOSE_BY=${WINE_ARGS[0]}

case "$CLOSE_BY" in
  wm-delete) start_x ;;
  alt-f4) start_x --no-wm ;;
  *) die "no such close: $CLOSE_BY" ;;
esac
start_wine
start_wine_show
warning=$EV_ID
at 2
in_front() { check "the foreground window (Win32)" "$(probe front)" "481x372 $WARNING"; }
close_warning "$warning" "$CLOSE_BY" in_front
finish
