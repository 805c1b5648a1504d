#pragma once

#include <memory>
#include <string>
#include <vector>

#include "files/TempDir.h"
#include "support/Process.h"

namespace fw::fault {

using test::TempDir;

// An X server of our own on a free display (tests/tools/start-xvfb), with openbox or without a
// window manager, and the input a user would give it.
class Desktop {
 public:
  enum class Manager { Openbox, None };
  // `serverOptions` go to Xvfb as they are; `screen` is its one screen, WxHxDEPTH.
  explicit Desktop(Manager manager = Manager::Openbox, std::vector<std::string> serverOptions = {},
                   const std::string& screen = "1024x768x24");
  ~Desktop();

  const std::string& Display() const { return display_; }
  // The environment a program on this desktop starts with: nothing of the test's own.
  std::vector<std::string> Environment(const std::string& home) const;

  void Click(int x, int y) const;
  // Ends the X server at once, as a crash or a logout would.
  void KillServer();

 private:
  TempDir dir_;
  std::unique_ptr<Process> server_;  // the starter, which ends with the server
  pid_t serverPid_ = 0;              // the server itself
  std::unique_ptr<Process> manager_;
  std::string display_;
};

}  // namespace fw::fault
