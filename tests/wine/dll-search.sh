#!/usr/bin/env bash
# A winmm.dll planted beside the executable (as in a Downloads folder) is never loaded: the
# program, unpacked into a folder of its own with such a file beside it, runs to its first cue
# (23 s), which loads Windows' own winmm.dll from the system folder; Wine's file trace shows the
# system's opened and the planted one never even looked at.
source "$(dirname "$0")/lib.sh"
start_x --no-wm
start_wine
downloads=$E2E_TMP/Downloads
copy_program "$downloads"
cp "$WINE_MISBEHAVER" "$downloads/winmm.dll"
launch WINEDEBUG=+file -- wine "$downloads/$(basename "$FW_BIN")"
wait_event map "$WARNING" 10
# The first cue is at 23 s; the trace has the load once it has played.
end=$(deadline 30)
until grep -aiq 'system32\\\\winmm\.dll' "$E2E_TMP/stderr" || past "$end"; do sleep 0.2; done
if grep -aiq 'system32\\\\winmm\.dll' "$E2E_TMP/stderr"; then
  pass "Windows' own winmm.dll opened: $(grep -aio -m1 '[^"]*system32\\\\winmm\.dll' \
    "$E2E_TMP/stderr")"
else
  fail "no winmm.dll opened from the system folder by the first cue"
fi
planted=$(grep -ai 'Downloads\\\\winmm\.dll' "$E2E_TMP/stderr" | head -n 3 || true)
check "what of the planted winmm.dll was looked at" "$planted" ""
finish
