#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

typedef struct _XDisplay Display;

namespace fw::fault {

struct Box {
  int left = 0, top = 0, width = 0, height = 0;
  bool operator==(const Box&) const = default;
};
std::string ToString(const Box& box);

// A program's top-level window as the X server sees it.
struct XWindow {
  unsigned long id = 0;
  pid_t pid = 0;      // _NET_WM_PID
  std::string title;  // _NET_WM_NAME, else WM_NAME
  bool viewable = false;
  Box client;        // on the root
  Box outer;         // the window manager's frame around it (the client itself without one)
  int stacking = 0;  // higher is nearer the front
};

// A connection of our own to the display, to look at the program's windows from outside.
class XWindows {
 public:
  explicit XWindows(const std::string& display);
  ~XWindows();
  XWindows(const XWindows&) = delete;
  XWindows& operator=(const XWindows&) = delete;

  // Every window that carries a process id (of `pid`, or of any process when 0).
  std::vector<XWindow> List(pid_t pid = 0) const;
  std::optional<XWindow> Find(const std::string& title, pid_t pid = 0) const;
  // The pixels of a rectangle of a window's client area, row by row; empty while unreadable.
  std::vector<unsigned long> Pixels(unsigned long window, const Box& area) const;
  // Whether a window manager runs and is ready to manage windows.
  bool HasWindowManager() const;
  // Whether the window manager has taken over a throwaway window of ours within `seconds`: it
  // names itself, and even publishes its work area, before a window mapped then is sure to be
  // managed (test::AWindowIsManaged).
  bool ManagesAWindow(int seconds);

  // A plain window of the test's own, mapped and given the focus through the window manager, as
  // when the user works in another program.
  unsigned long OpenFocusedWindow(const Box& where);
  unsigned long FocusedWindow() const;
  // Destroys a window of any client, as xdotool windowclose does.
  void Destroy(unsigned long window);
  // Unmaps a window of any client (its own window, not the window manager's frame around it).
  void Unmap(unsigned long window);

 private:
  Display* display_;
};

}  // namespace fw::fault
