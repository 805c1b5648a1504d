#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace fw::fault {

// What a traced program may touch and still have written nothing.
struct AuditRules {
  std::filesystem::path program;               // its one exec is the start of the program itself
  std::string display;                         // ":N": its socket is the one place to talk to
  std::filesystem::path runtimeDir;            // XDG_RUNTIME_DIR, where a sound server listens
  std::vector<std::filesystem::path> outputs;  // its stdout and stderr files
};

// The tracer to put before the program: every process it starts, each into its own file
// `prefix.PID`, descriptors shown with what they refer to.
std::vector<std::string> TraceCommand(const std::filesystem::path& prefix);

// Each traced call that creates, writes, truncates, renames, links, removes or changes the mode,
// owner or times of a file or directory (and does not fail: then it changed nothing); that
// starts another program or process; or that opens a socket to anything but the display and the
// sound server. One line per call, as traced.
std::vector<std::string> Audit(const std::filesystem::path& prefix, const AuditRules& rules);
// The calls one to a line, for a failure message.
std::string Listing(const std::vector<std::string>& calls);

}  // namespace fw::fault
