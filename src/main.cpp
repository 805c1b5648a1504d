#include <iostream>

#include "toolkit/Vcl.h"
#include "windows/Program.h"

// The platform's set-up is inside the error policy too: whatever it cannot do (no /proc, no
// thread, no memory) ends the program with its message and status 1, never in std::terminate.
int main() {
  try {
    fw::TApplication application(fw::DesktopPlatform(kProgramName));
    return RunProgram(application);
  } catch (const std::exception& error) {
    std::cerr << kProgramName << ": " << error.what() << std::endl;
  } catch (...) {
    std::cerr << kProgramName << ": An unexpected error ended the program" << std::endl;
  }
  return 1;
}
