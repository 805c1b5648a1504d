#include "toolkit/Vcl.h"
#include "windows/Program.h"

// The platform's set-up is inside the error policy too: whatever it cannot do (no /proc, no
// thread, no memory) ends the program with its message and status 1, never in std::terminate.
int main() {
  try {
    fw::TApplication application(fw::DesktopPlatform(kProgramName));
    return RunProgram(application);
  } catch (const std::exception& error) {
    fw::ReportStartFailure(kProgramName, error.what());
  } catch (...) {
    fw::ReportStartFailure(kProgramName, "An unexpected error ended the program");
  }
  return 1;
}
