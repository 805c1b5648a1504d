// fakewipe itself with a log of its countdown: the same windows on the same desktop platform,
// and each countdown tick's lateness against its deadline (timer start + k seconds) appended to
// the file named by the first argument as "tick=K late_ms=X".
#include <cstdio>
#include <memory>

#include "toolkit/Vcl.h"
#include "windows/Program.h"
#include "windows/Unit1.h"

namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: fw_tick_log LOGFILE\n");
    return 2;
  }
  std::unique_ptr<std::FILE, FileCloser> log(std::fopen(argv[1], "w"));
  if (!log) {
    std::perror(argv[1]);
    return 2;
  }
  fw::TApplication application(fw::DesktopPlatform(kProgramName));
  return RunProgram(application, [&](fw::TForm& form) {
    if (&form != TitleOS) return;
    // The warning window's timers started when its creation began, at the queue's instant.
    const fw::Instant start = application.Timers().Now();
    fw::TNotifyEvent tick = TitleOS->Timer2->OnTimer;
    TitleOS->Timer2->OnTimer = [&, tick, start, k = 0](fw::TObject* sender) mutable {
      const fw::Duration late =
          application.GetClock().Now() - (start + ++k * std::chrono::seconds(1));
      std::fprintf(log.get(), "tick=%d late_ms=%.3f\n", k,
                   std::chrono::duration<double, std::milli>(late).count());
      std::fflush(log.get());
      tick(sender);
    };
  });
}
