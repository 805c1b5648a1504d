// fakewipe itself, telling each step of its start-up as it begins: the same windows on the same
// desktop platform, and on stderr one line a step,
//   step=NAME t_ns=T hwm_kib=K
// T on the steady clock (the clock fw_watch stamps the exec with), K the peak resident set so far;
// NAME the step's words with '_' for spaces, up to the first quote, a path cut to its file's name.
// "drawn" ends the list.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "platform/linux/system/DesktopPlatform.h"
#include "toolkit/Vcl.h"
#include "windows/Program.h"

namespace {

void Tell(const std::string& what) {
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::string name = what.substr(0, what.find('"'));
  if (const size_t slash = name.find('/'); slash != std::string::npos)
    name = name.substr(0, slash) + name.substr(name.rfind('/') + 1);
  while (!name.empty() && name.back() == ' ') name.pop_back();
  for (char& c : name)
    if (c == ' ') c = '_';
  std::fprintf(stderr, "step=%s t_ns=%lld hwm_kib=%ld\n", name.c_str(),
               static_cast<long long>(std::chrono::nanoseconds(now).count()), usage.ru_maxrss);
}

}  // namespace

int main() {
  Tell("main");
  fw::TApplication application(fw::DesktopPlatform(kProgramName, Tell));
  return RunProgram(application);
}
