#include "platform/win32/window/MessageWait.h"

#include <chrono>

namespace fw {

namespace {

// Not in every SDK's headers yet; older Windows refuses it, and the plain timeouts serve then.
constexpr DWORD kHighResolution = 0x00000002;  // CREATE_WAITABLE_TIMER_HIGH_RESOLUTION

}  // namespace

MessageWait::MessageWait()
    : timer_(CreateWaitableTimerExW(nullptr, nullptr, kHighResolution, TIMER_ALL_ACCESS)) {}

MessageWait::~MessageWait() {
  if (timer_) CloseHandle(timer_);
}

void MessageWait::For(std::optional<Duration> time) {
  if (!time) {
    MsgWaitForMultipleObjectsEx(0, nullptr, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    return;
  }
  if (timer_) {
    // Relative due times are negative, in units of 100 ns, rounded up.
    LARGE_INTEGER due;
    due.QuadPart = -((time->count() + 99) / 100);
    if (SetWaitableTimer(timer_, &due, 0, nullptr, nullptr, FALSE)) {
      MsgWaitForMultipleObjectsEx(1, &timer_, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
      return;
    }
  }
  // Rounded up: a wake-up before the time would only come back here.
  auto ms = std::chrono::ceil<std::chrono::milliseconds>(*time).count();
  MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>(ms), QS_ALLINPUT, MWMO_INPUTAVAILABLE);
}

}  // namespace fw
