#include "platform/Vcl.h"
#include "windows/Program.h"

int main() {
  fw::TApplication application(fw::DesktopPlatform());
  return RunProgram(application);
}
