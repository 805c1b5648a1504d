/*
 * Runs the program under test in a fresh HOME and runtime directory and drives it through its
 * windows. The constructor connects to the display, builds the environment and starts the program;
 * WaitFor then polls the windows and the process together, and what it returns tells the click
 * methods where to aim. The desktop is held by reference, so it must outlive the show, and WaitFor
 * needs the connection that Disconnect drops.
 */
#include "support/Show.h"

#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <thread>

#include "support/Audit.h"

namespace fw::fault {

std::filesystem::path BuiltTree() { return FW_TREE; }

Show::Show(const Desktop& desktop, ShowOptions options)
    : desktop_(desktop),
      program_(options.tree / "bin" / options.program),
      dir_("show"),
      windows_(std::make_unique<XWindows>(desktop.Display())) {
  std::filesystem::create_directory(dir_ / "home");
  std::filesystem::create_directory(dir_ / "runtime");
  // create_directory leaves the mode to the umask, while a runtime directory is expected to be
  // open to its owner alone.
  chmod((dir_ / "runtime").c_str(), 0700);
  std::vector<std::string> env = desktop.Environment((dir_ / "home").string());
  // An empty runtime directory of its own: no sound server to be found there.
  env.push_back("XDG_RUNTIME_DIR=" + (dir_ / "runtime").string());
  // NAME=value replaces NAME; a bare NAME removes it.
  for (const std::string& e : options.env) {
    // With HOME set by the desktop, "HOME=/x" drops the old entry and adds the new one, and "HOME"
    // just drops it. Matching on "HOME=" spares longer names that begin alike.
    const std::string name = e.substr(0, e.find('='));
    std::erase_if(env, [&](const std::string& v) { return v.starts_with(name + "="); });
    if (e.find('=') != std::string::npos) env.push_back(e);
  }
  std::vector<std::string> argv = options.wrapper;
  argv.push_back(program_.string());
  Launch launch(argv, env);
  launch.out = dir_ / "stdout";
  launch.err = dir_ / "stderr";
  process_ = std::make_unique<Process>(launch);
}

XWindow Show::WaitFor(const std::string& title, std::chrono::milliseconds limit, bool viewable) {
  const auto end = std::chrono::steady_clock::now() + limit;
  for (;;) {
    auto window = windows_->Find(title);
    // When waiting for a window to go, one that was never there counts too, and the result is then
    // an empty XWindow with id 0.
    if (viewable ? window && window->viewable : !window || !window->viewable)
      return window.value_or(XWindow{});
    // Checked after the windows, so a program that closes its window by ending still satisfies a
    // wait for the window to go.
    if (process_->Poll())
      throw std::runtime_error("the program ended (" + process_->Poll()->Describe() +
                               ") while we waited for \"" + title + "\"; stderr: " + Stderr());
    if (std::chrono::steady_clock::now() > end) {
      std::string seen;
      for (const XWindow& w : windows_->List())
        seen += " \"" + w.title + "\" " + ToString(w.client) + (w.viewable ? " mapped;" : ";");
      throw std::runtime_error("no window \"" + title + "\" " + (viewable ? "mapped" : "unmapped") +
                               " in time; windows:" + seen + " stderr: " + Stderr());
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

void Show::ClickOk(const XWindow& reveal) {
  // No one clicks within milliseconds of a window appearing, while the window manager is still
  // handing it the focus.
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  // The OK button: client 152,216, 97 x 25.
  desktop_.Click(reveal.client.left + 152 + 48, reveal.client.top + 216 + 12);
}

void Show::DismissError(const XWindow& box) {
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  // The box's only button, 75 x 23, centred 16 pixels above the bottom.
  desktop_.Click(box.client.left + box.client.width / 2,
                 box.client.top + box.client.height - 16 - 12);
}

ExitStatus Show::End(std::chrono::milliseconds limit) {
  if (auto status = process_->WaitFor(limit)) return *status;
  // Dropping the process kills its whole group before the test fails; Program() must not be used
  // after that.
  process_.reset();
  throw std::runtime_error("the program did not end in time; stderr: " + Stderr());
}

std::string Show::Stderr() const {
  std::ifstream file(dir_ / "stderr");
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::vector<std::string> Show::ForbiddenCalls(const std::filesystem::path& trace) const {
  // The same files the constructor gave the program as stdout and stderr, so its own output is not
  // held against it.
  AuditRules rules{
      program_, desktop_.Display(), dir_ / "runtime", {dir_ / "stdout", dir_ / "stderr"}};
  return Audit(trace, rules);
}

}  // namespace fw::fault
