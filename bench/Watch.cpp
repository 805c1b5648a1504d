// Starts programs on $DISPLAY and watches them from outside, through the X server, the way a user
// sees them. Prints one line of key=value measurements.
//
//   fw_watch start [--quiet MS] [--log FILE] [--server PID] [--deadline S] -- PROGRAM ARGS...
//     start-up: the time from exec to the first window mapped and to the last drawing before the
//     screen has been quiet for MS (default 400) milliseconds; then the peak RSS, where the
//     resident set is, and threads, and the CPU time used by then (and during the quiet), and by
//     the X server (process PID) meanwhile; and the exec's moment on the steady clock, for a
//     program that stamps its own steps on it.
//   Each mode gives up after S seconds (start: 20, show: 60) with status 1, and ends its programs,
//   whether or not the X server still answers.
//   fw_watch show WARNING REVEAL [--quiet MS] [--log FILE] [--server PID]...
//            -- PROGRAM ARGS... [--peer PEER ARGS...]
//     a whole show: from exec until the window titled REVEAL is mapped and drawn; the CPU time of
//     PROGRAM (all of it, and of its main thread and its other live threads) and of PEER (started
//     and ended with it); the repaints of the window titled WARNING while it is shown, against
//     the 500 ms grid of its first repaint; the CPU time of the processes PID (a sound server)
//     meanwhile.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "Backstop.h"
#include "Child.h"
#include "ScreenWatch.h"

namespace bench {
namespace {

using std::chrono::milliseconds;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

struct Options {
  std::vector<std::string> positional;
  std::vector<std::string> program;
  std::vector<std::string> peer;
  milliseconds quiet{400};
  std::string log;
  std::vector<pid_t> servers;
  std::optional<std::chrono::seconds> deadline;
};

// A round trip blocked on a server that no longer answers ends the watch this long after its
// deadline: time enough for the programs to be stopped the usual way when it does answer.
constexpr std::chrono::seconds kBackstopGrace{5};

// The CPU time of each server's live threads so far.
std::vector<std::chrono::nanoseconds> ServersCpu(const std::vector<pid_t>& servers) {
  std::vector<std::chrono::nanoseconds> times;
  for (pid_t pid : servers) times.push_back(ProcessCpu(pid));
  return times;
}

// What the servers used since `before`, in ms. One that ended meanwhile (a helper process that
// is done) counts nothing, rather than taking what it had used off the others'.
double ServersCpuSince(const std::vector<pid_t>& servers,
                       const std::vector<std::chrono::nanoseconds>& before) {
  const std::vector<std::chrono::nanoseconds> now = ServersCpu(servers);
  std::chrono::nanoseconds sum{};
  for (size_t i = 0; i < now.size(); ++i)
    if (now[i] >= before[i]) sum += now[i] - before[i];
  return std::chrono::duration<double, std::milli>(sum).count();
}

Options Parse(int argc, char** argv) {
  Options o;
  int i = 2;
  for (; i < argc && std::string_view(argv[i]) != "--"; ++i) {
    std::string_view a = argv[i];
    if (a == "--quiet" && i + 1 < argc)
      o.quiet = milliseconds(std::atoi(argv[++i]));
    else if (a == "--log" && i + 1 < argc)
      o.log = argv[++i];
    else if (a == "--deadline" && i + 1 < argc)
      o.deadline = std::chrono::seconds(std::atoi(argv[++i]));
    else if (a == "--server" && i + 1 < argc)
      o.servers.push_back(static_cast<pid_t>(std::atoi(argv[++i])));
    else
      o.positional.emplace_back(a);
  }
  std::vector<std::string>* into = &o.program;
  for (++i; i < argc; ++i) {
    if (std::string_view(argv[i]) == "--peer")
      into = &o.peer;
    else
      into->emplace_back(argv[i]);
  }
  if (o.program.empty()) throw std::invalid_argument("no program given after --");
  return o;
}

// Waits until the screen has had no drawing for `quiet` since the last drawing (at or after
// `since`), and returns the time of that last drawing.
Clock::time_point AwaitQuiet(ScreenWatch& screen, Child& child, Clock::time_point since,
                             milliseconds quiet, Clock::time_point deadline) {
  std::optional<Clock::time_point> last;
  for (;;) {
    const Clock::time_point until = last ? std::min(*last + quiet, deadline) : deadline;
    std::optional<ScreenEvent> event = screen.Next(until);
    if (!event) {
      if (last && Clock::now() >= *last + quiet) return *last;
      throw std::runtime_error(child.Running() ? "nothing was drawn in time"
                                               : "the program ended before it was drawn");
    }
    if (event->kind == ScreenEvent::Kind::Damage && event->at >= since) last = event->at;
  }
}

int Start(const Options& o) {
  const std::chrono::seconds within = o.deadline.value_or(std::chrono::seconds(20));
  Backstop backstop(Clock::now() + within + kBackstopGrace);
  ScreenWatch screen;
  const std::vector<std::chrono::nanoseconds> serverBefore = ServersCpu(o.servers);
  Child child(o.program, o.log);
  backstop.Guard(child.Pid());
  const Clock::time_point deadline = child.Started() + within;
  std::optional<ScreenEvent> map;
  while (!map || map->kind != ScreenEvent::Kind::Map) {
    map = screen.Next(deadline);
    if (!map) throw std::runtime_error("no window was mapped in time");
  }
  const Clock::time_point drawn = AwaitQuiet(screen, child, map->at, o.quiet, deadline);
  const ProcessStatus status = child.Snapshot();
  const double serverCpu = ServersCpuSince(o.servers, serverBefore);
  const double cpu = Ms(child.Stop());
  std::printf(
      "map_ms=%.3f drawn_ms=%.3f rss_kib=%ld threads=%d cpu_ms=%.3f server_cpu_ms=%.3f "
      "lib_kib=%ld anon_kib=%ld font_kib=%ld shm_kib=%ld file_kib=%ld exec_ns=%lld\n",
      Ms(map->at - child.Started()), Ms(drawn - child.Started()), status.peakRssKib, status.threads,
      cpu, serverCpu, status.librariesKib, status.anonymousKib, status.fontsKib, status.sharedKib,
      status.otherKib,
      static_cast<long long>(std::chrono::nanoseconds(child.Started().time_since_epoch()).count()));
  return 0;
}

// Repaints come in bursts; a burst begins after a pause longer than this.
constexpr milliseconds kBurstGap{100};
constexpr milliseconds kGrid{500};

struct Grid {
  int repaints = 0;
  double meanMs = 0, maxMs = 0, driftMs = 0;
};

// How far each burst of drawing lies from the 500 ms grid laid from the first one.
Grid OnGrid(const std::vector<Clock::time_point>& drawings) {
  std::vector<Clock::time_point> bursts;
  for (size_t i = 0; i < drawings.size(); ++i)
    if (i == 0 || drawings[i] - drawings[i - 1] > kBurstGap) bursts.push_back(drawings[i]);
  Grid grid;
  grid.repaints = static_cast<int>(bursts.size());
  if (bursts.size() < 2) return grid;
  double sum = 0;
  for (size_t i = 1; i < bursts.size(); ++i) {
    const double since = Ms(bursts[i] - bursts[0]);
    const double off = since - std::round(since / Ms(kGrid)) * Ms(kGrid);
    sum += std::abs(off);
    grid.maxMs = std::max(grid.maxMs, std::abs(off));
    grid.driftMs = off;
  }
  grid.meanMs = sum / static_cast<double>(bursts.size() - 1);
  return grid;
}

int Show(const Options& o) {
  if (o.positional.size() != 2) throw std::invalid_argument("show needs WARNING and REVEAL titles");
  const std::string& warningTitle = o.positional[0];
  const std::string& revealTitle = o.positional[1];
  const std::chrono::seconds within = o.deadline.value_or(std::chrono::seconds(60));
  Backstop backstop(Clock::now() + within + kBackstopGrace);
  ScreenWatch screen;
  const std::vector<std::chrono::nanoseconds> serverBefore = ServersCpu(o.servers);
  Child child(o.program, o.log);
  backstop.Guard(child.Pid());
  std::optional<Child> peer;
  if (!o.peer.empty()) {
    peer.emplace(o.peer, o.log);
    backstop.Guard(peer->Pid());
  }
  const Clock::time_point deadline = child.Started() + within;

  std::optional<Window> warning;
  std::optional<Clock::time_point> shown;  // the warning window's first paint is done
  std::vector<Clock::time_point> repaints;
  for (;;) {
    std::optional<ScreenEvent> e = screen.Next(deadline);
    if (!e) throw std::runtime_error("the reveal did not come in time");
    if (e->kind == ScreenEvent::Kind::Map) {
      const std::string title = screen.Title(e->window);
      if (!warning && title == warningTitle) {
        warning = e->window;
        shown = AwaitQuiet(screen, child, e->at, milliseconds(200), deadline);
      } else if (title == revealTitle) {
        break;
      }
    } else if (e->kind == ScreenEvent::Kind::Unmap && warning && e->window == *warning) {
      warning = 0;  // hidden: its repaints are over
    } else if (e->kind == ScreenEvent::Kind::Damage && warning && *warning != 0) {
      repaints.push_back(e->at);
    }
  }
  const Clock::time_point revealed = AwaitQuiet(screen, child, Clock::now(), o.quiet, deadline);
  const ThreadTimes threads = child.Threads();
  const double serverCpu = ServersCpuSince(o.servers, serverBefore);
  const double cpu = Ms(child.Stop());
  const double peerCpu = peer ? Ms(peer->Stop()) : 0.0;
  const Grid grid = OnGrid(repaints);
  std::printf(
      "wall_ms=%.1f cpu_ms=%.3f main_cpu_ms=%.3f threads_cpu_ms=%.3f peer_cpu_ms=%.3f repaints=%d "
      "grid_mean_ms=%.3f grid_max_ms=%.3f grid_drift_ms=%.3f server_cpu_ms=%.3f\n",
      Ms(revealed - child.Started()), cpu, Ms(threads.main), Ms(threads.others), peerCpu,
      grid.repaints, grid.meanMs, grid.maxMs, grid.driftMs, serverCpu);
  return 0;
}

}  // namespace
}  // namespace bench

int main(int argc, char** argv) {
  const std::string_view mode = argc > 1 ? argv[1] : "";
  try {
    if (mode == "start") return bench::Start(bench::Parse(argc, argv));
    if (mode == "show") return bench::Show(bench::Parse(argc, argv));
    std::fprintf(stderr, "usage: fw_watch start|show ... -- PROGRAM ARGS... (see the source)\n");
    return 2;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "fw_watch: %s\n", e.what());
    return 1;
  }
}
