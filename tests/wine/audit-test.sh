#!/usr/bin/env bash
# The write audit (audit.awk) on traced calls, a line each, against what it must say of them: its
# reading of access masks, dispositions, options, names and information classes, without Wine.
set -euo pipefail
here=$(dirname "$0")
# open ACCESS NAME DISPOSITION OPTIONS: an NtCreateFile line as Wine traces it.
open() {
  printf '0020:0024:trace:file:NtCreateFile handle=0x1 access=%s name=L"%s" ' "$1" "$2"
  printf 'objattr=00000040 root=(nil) sec=(nil) io=0x1 alloc_size=(nil) attr=00000080 '
  printf 'sharing=00000001 disp=%s options=%s ea=(nil).0x00000000\n' "$3" "$4"
}
# set_information CLASS: an NtSetInformationFile line of that information class.
set_information() {
  printf '0020:0024:trace:file:NtSetInformationFile (0x30,0x61f708,0x61f700,0x00000008,%s)\n' "$1"
}
# what the audit must say | the traced line
cases=(
  "|$(open 80100080 '\\??\\Z:\\sounds\\floor3.wav' 1 00000060)"
  "|$(open 00100020 '\\??\\Z:\\tmp\\' 1 00000021)"
  "|$(open c0100080 '\\??\\pipe\\wine_service' 1 00000060)"
  "opens for writing (access)|$(open 40100080 '\\??\\C:\\users\\x.txt' 1 00000060)"
  "opens for writing (access)|$(open 00110000 '\\??\\C:\\x' 1 00000060)"
  "opens for writing (access)|$(open 00100004 '\\??\\Z:\\log' 1 00000060)"
  "opens for writing (disposition)|$(open 80100080 '\\??\\Z:\\new' 3 00000060)"
  "opens for writing (access, disposition)|$(open 40100080 '\\??\\Z:\\tmp\\x' 5 00000060)"
  "opens for writing (delete-on-close)|$(open 80100080 '\\??\\Z:\\tmp\\x' 1 00001060)"
  "|$(set_information 0x00000017)"
  "changes a file|$(set_information 0x0000000a)"
  "changes a file|$(set_information 0x0000000d)"
  "starts a process|0020:0024:trace:process:CreateProcessInternalW app (null) cmdline L\"cmd.exe\""
  "|0020:0024:trace:process:CreateProcessInternalW started process pid 0028 tid 002c"
)
failed=0
for case in "${cases[@]}"; do
  expected=${case%%|*}
  line=${case#*|}
  # Each case after a first line of the program's, so that it is the program's own call.
  said=$(printf '0020:0024:trace:file:x\n%s\n' "$line" | awk -f "$here/audit.awk")
  said=${said%%: 0020:*}
  if [ "$said" == "$expected" ]; then echo "ok: '${said:-nothing}' of ${line:22:60}"; else
    echo "FAIL: '${said:-nothing}', expected '${expected:-nothing}', of $line" >&2
    failed=1
  fi
done
# A second process tracing is one the program started.
said=$(printf '0020:0024:trace:file:x\n0028:002c:trace:file:y\n' | awk -f "$here/audit.awk")
if [[ "$said" == "a process it started traces: 0028"* ]]; then echo "ok: a second process"; else
  echo "FAIL: a second process goes unseen: '$said'" >&2
  failed=1
fi
exit "$failed"
