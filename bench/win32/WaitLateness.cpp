// How late the loop's wait wakes for a deadline, by the way it waits: a plain millisecond timeout,
// the same with timeBeginPeriod(1), or a high-resolution waitable timer. Run it (under Wine, or on
// Windows) as: fw_wait_lateness [ticks]. Each way waits for `ticks` deadlines 50 ms apart (plus a
// third of a millisecond more each time, so the deadlines fall everywhere in the millisecond), as
// MessageWait does, and prints the lateness's median and spread and the CPU time spent.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

// timeBeginPeriod's header needs <windows.h> first.
// clang-format off
#include "platform/win32/system/Win32.h"
#include <mmsystem.h>
// clang-format on

namespace {

using Clock = std::chrono::steady_clock;
constexpr DWORD kHighResolution = 0x00000002;  // CREATE_WAITABLE_TIMER_HIGH_RESOLUTION

enum class Way { kTimeout, kTimeBeginPeriod, kHighResolutionTimer };

void Wait(Way way, HANDLE timer, Clock::duration left) {
  if (way == Way::kHighResolutionTimer) {
    LARGE_INTEGER due;
    due.QuadPart = -((std::chrono::nanoseconds(left).count() + 99) / 100);
    SetWaitableTimer(timer, &due, 0, nullptr, nullptr, FALSE);
    MsgWaitForMultipleObjectsEx(1, &timer, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
  } else {
    auto ms = std::chrono::ceil<std::chrono::milliseconds>(left).count();
    MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>(ms), QS_ALLINPUT,
                                MWMO_INPUTAVAILABLE);
  }
}

double CpuMilliseconds() {
  FILETIME created, exited, kernel, user;
  GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
  auto ms = [](FILETIME t) {
    return (static_cast<ULONGLONG>(t.dwHighDateTime) << 32 | t.dwLowDateTime) / 1e4;
  };
  return ms(kernel) + ms(user);
}

void Measure(Way way, const char* name, int ticks) {
  HANDLE timer = nullptr;
  if (way == Way::kHighResolutionTimer) {
    timer = CreateWaitableTimerExW(nullptr, nullptr, kHighResolution, TIMER_ALL_ACCESS);
    if (!timer) {
      std::printf("%-26s not on this system (error %lu)\n", name, GetLastError());
      return;
    }
  }
  if (way == Way::kTimeBeginPeriod) timeBeginPeriod(1);
  std::vector<double> late;
  double cpu = CpuMilliseconds();
  Clock::time_point start = Clock::now();
  for (int i = 1; i <= ticks; ++i) {
    Clock::time_point deadline =
        start + std::chrono::milliseconds(50 * i) + std::chrono::microseconds(333 * i % 1000);
    for (Clock::time_point now; (now = Clock::now()) < deadline;) Wait(way, timer, deadline - now);
    late.push_back(std::chrono::duration<double, std::milli>(Clock::now() - deadline).count());
  }
  cpu = CpuMilliseconds() - cpu;
  if (way == Way::kTimeBeginPeriod) timeEndPeriod(1);
  if (timer) CloseHandle(timer);
  std::sort(late.begin(), late.end());
  std::printf(
      "%-26s late by %.2f ms (median), %.2f .. %.2f ms (10th .. 90th), max %.2f; CPU %.0f ms\n",
      name, late[late.size() / 2], late[late.size() / 10], late[late.size() * 9 / 10], late.back(),
      cpu);
}

}  // namespace

int main(int argc, char** argv) {
  int ticks = argc > 1 ? std::max(10, std::atoi(argv[1])) : 60;
  Measure(Way::kTimeout, "timeout", ticks);
  Measure(Way::kTimeBeginPeriod, "timeout + timeBeginPeriod", ticks);
  Measure(Way::kHighResolutionTimer, "high-resolution timer", ticks);
  return 0;
}
