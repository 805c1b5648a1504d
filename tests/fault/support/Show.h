#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "files/TempDir.h"
#include "support/Desktop.h"
#include "support/Process.h"
#include "support/XWindows.h"

namespace fw::fault {

inline constexpr const char* kWarningTitle = "Операционная система";
inline constexpr const char* kRevealTitle = "Поздравления!";
inline constexpr const char* kErrorTitle = "fakewipe";
// The dark cover has an empty caption.
inline constexpr const char* kDarkTitle = "";

// The built tree: bin/fakewipe beside share/fakewipe.
std::filesystem::path BuiltTree();

struct ShowOptions {
  std::filesystem::path tree = BuiltTree();
  // The program in the tree's bin/.
  std::string program = "fakewipe";
  // NAME=value sets NAME, a bare NAME unsets it. XDG_RUNTIME_DIR is an empty directory of the
  // show's own (so there is no sound) unless set here.
  std::vector<std::string> env;
  // Put before the program on the command line (a tracer).
  std::vector<std::string> wrapper;
};

// One run of the real program on a desktop, with a HOME and a runtime directory of its own,
// watched and driven from outside as a user would.
class Show {
 public:
  Show(const Desktop& desktop, ShowOptions options = {});

  const TempDir& Dir() const { return dir_; }
  Process& Program() { return *process_; }
  // The program's windows; `pid` 0 matches any (a tracer hides the program's own pid).
  XWindows& Windows() { return *windows_; }
  // Lets go of the display, before it goes away under us.
  void Disconnect() { windows_.reset(); }

  // Waits until the window of that title is mapped (or, with `viewable` false, unmapped or gone).
  XWindow WaitFor(const std::string& title, std::chrono::milliseconds limit, bool viewable = true);
  // Clicks OK on the congratulations window, as a user does once it is there.
  void ClickOk(const XWindow& reveal);
  // Clicks OK on the error box.
  void DismissError(const XWindow& box);
  // Waits for the end; kills the program and fails the test when it does not come.
  ExitStatus End(std::chrono::milliseconds limit);
  std::string Stderr() const;
  // What the traced run (a TraceCommand wrapper writing to `trace`) did that it must not.
  std::vector<std::string> ForbiddenCalls(const std::filesystem::path& trace) const;

 private:
  const Desktop& desktop_;
  std::filesystem::path program_;
  TempDir dir_;
  std::unique_ptr<XWindows> windows_;
  std::unique_ptr<Process> process_;
};

}  // namespace fw::fault
