#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <set>
#include <thread>

#include "support/Desktop.h"
#include "support/Privilege.h"
#include "support/Show.h"

namespace fw::fault {
namespace {

using namespace std::chrono_literals;

// Runs the program in an IPC namespace of its own, where the X server cannot attach its memory.
std::vector<std::string> WithoutSharedMemory() {
  if (getuid() == 0) return {"unshare", "--ipc", "--"};
  return {"unshare", "--user", "--map-root-user", "--ipc", "--"};
}

// A server that cannot take a window's picture through shared memory (a remote one, or one outside
// a sandboxed program's IPC namespace) gets it over the connection, and shows the same thing. The
// warning's group box stays as it is all through the show below its caption strip (the caption
// flashes every 500 ms, in each run at its own phase): side by side, a run with shared memory and
// one without show the same pixels there, and the show goes on.
TEST(NoSharedMemory, PicturesGoOverTheConnectionAndLookTheSame) {
  const std::vector<std::string> wrapper = WithoutSharedMemory();
  if (auto why = WhyWrapperCannotRun(wrapper)) GTEST_SKIP() << *why;
  Desktop withShared;
  Desktop without;
  Show shared(withShared);
  ShowOptions options;
  options.wrapper = wrapper;
  Show unshared(without, options);
  const XWindow a = shared.WaitFor(kWarningTitle, 20s);
  const XWindow b = unshared.WaitFor(kWarningTitle, 20s);

  // The group box, less the 24 rows of its caption: its first line of text starts there.
  const Box groupBox{32, 216 + 24, 401, 129 - 24};
  std::vector<unsigned long> expected, seen;
  // Each is drawn a moment after it is mapped.
  const auto end = std::chrono::steady_clock::now() + 5s;
  do {
    std::this_thread::sleep_for(100ms);
    expected = shared.Windows().Pixels(a.id, groupBox);
    seen = unshared.Windows().Pixels(b.id, groupBox);
  } while ((expected.empty() || expected != seen) && std::chrono::steady_clock::now() < end);
  ASSERT_EQ(expected.size(), static_cast<size_t>(groupBox.width * groupBox.height));
  EXPECT_GT(std::set<unsigned long>(expected.begin(), expected.end()).size(), 2u)
      << "the group box is blank";
  ASSERT_EQ(seen.size(), expected.size()) << unshared.Stderr();
  size_t differ = 0;
  for (size_t i = 0; i < seen.size(); ++i) differ += seen[i] != expected[i];
  EXPECT_EQ(differ, 0u) << "pixels of the group box differ without shared memory";
  EXPECT_FALSE(unshared.Program().Poll())
      << "the show without shared memory ended; stderr: " << unshared.Stderr();
}

}  // namespace
}  // namespace fw::fault
