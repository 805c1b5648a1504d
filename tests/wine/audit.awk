# What a program did under Wine's file and process trace (WINEDEBUG=+pid,+file,+process) that
# writes or starts anything: every open of a file or folder on a drive that asks for more than
# reading (write, append, delete, attributes, security) or that may create, replace or truncate
# (any disposition but FILE_OPEN) or deletes on close; every change of a file's name, links,
# deletion, size or times; every process started. Other Wine processes run untraced, so the first
# process to trace is the program, and any other that traces is one it started.
#   awk -f audit.awk TRACE   ->  one line per finding, nothing when there is none

function hex(text, i, c, value) {
  value = 0
  for (i = 1; i <= length(text); i++) {
    c = index("0123456789abcdef", tolower(substr(text, i, 1)))
    value = value * 16 + c - 1
  }
  return value
}
function has(value, bit) { return int(value / bit) % 2 }
function field(name, pattern, skip) {
  skip = length(name) + 1
  return match($0, name "=" pattern) ? substr($0, RSTART + skip, RLENGTH - skip) : ""
}

# GENERIC_ALL, GENERIC_WRITE, WRITE_OWNER, WRITE_DAC, DELETE, FILE_WRITE_ATTRIBUTES, FILE_WRITE_EA,
# FILE_APPEND_DATA (FILE_ADD_SUBDIRECTORY), FILE_WRITE_DATA (FILE_ADD_FILE).
BEGIN {
  split("268435456 1073741824 524288 262144 65536 256 16 4 2", WRITES, " ")
  # FileBasic (times), FileRename, FileLink, FileDisposition, FileAllocation, FileEndOfFile,
  # FileDispositionEx, FileRenameEx.
  split("4 10 11 13 19 20 64 65", CHANGES, " ")
  for (i in CHANGES) CHANGE[CHANGES[i]] = 1
}

!/^[0-9a-f]+:[0-9a-f]+:/ { next }
{ pid = substr($0, 1, index($0, ":") - 1) }
program == "" { program = pid }
pid != program && !(pid in started) {
  started[pid] = 1
  print "a process it started traces: " $0
}
pid != program { next }

/:trace:process:(NtCreateUserProcess|CreateProcessInternalW) / && !/ started process / {
  print "starts a process: " $0
}

/:trace:file:NtCreateFile handle=/ {
  name = field("name", "L\"[^\"]*\"")
  if (name !~ /^L"\\\\\?\?\\\\([A-Za-z]:|UNC)/) next
  access = hex(field("access", "[0-9a-f]+"))
  disposition = field("disp", "[0-9]+") + 0
  options = hex(field("options", "[0-9a-f]+"))
  why = ""
  for (i in WRITES) if (has(access, WRITES[i])) access_writes = 1
  if (access_writes) why = why ", access"
  if (disposition != 1) why = why ", disposition"
  if (has(options, 4096)) why = why ", delete-on-close"
  access_writes = 0
  if (why != "") print "opens for writing (" substr(why, 3) "): " $0
}

# NtSetInformationFile (handle,io,pointer,length,class), the class in hex.
/:trace:file:NtSetInformationFile \(/ {
  if (match($0, /,0x[0-9a-f]+\)$/) && (hex(substr($0, RSTART + 3, RLENGTH - 4)) in CHANGE))
    print "changes a file: " $0
}
