/*
 * Tries a command wrapper on a harmless program and turns a failure into a readable reason; an
 * empty wrapper needs no trial.
 */
#include "support/Privilege.h"

#include <chrono>
#include <fstream>
#include <iterator>

#include "files/TempDir.h"
#include "support/Process.h"

namespace fw::fault {

std::optional<std::string> WhyWrapperCannotRun(const std::vector<std::string>& wrapper) {
  if (wrapper.empty()) return std::nullopt;
  test::TempDir dir("probe");
  std::vector<std::string> argv = wrapper;
  argv.push_back("true");
  Launch launch(argv, {"PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin"});
  launch.err = dir / "stderr";
  const ExitStatus status = RunTool(launch, std::chrono::seconds(10));
  if (status.Ok()) return std::nullopt;
  std::ifstream in(launch.err);
  std::string err(std::istreambuf_iterator<char>(in), {});
  while (!err.empty() && (err.back() == '\n' || err.back() == ' ')) err.pop_back();
  std::string command;
  // The reason names just the wrapper's own words, up to a "--" or a shell: {"unshare", "-m",
  // "sh", "-c"} is shown as `unshare -m`.
  for (const std::string& word : wrapper) {
    if (word == "--" || word == "sh") break;
    command += (command.empty() ? "" : " ") + word;
  }
  return "this machine does not let `" + command + "` run (" + status.Describe() +
         (err.empty() ? "" : ": " + err) + ")";
}

}  // namespace fw::fault
