#include <exception>

#include "platform/Vcl.h"
#include "windows/Program.h"

int main() {
  fw::TApplication application(fw::DesktopPlatform());
  try {
    CreateProgramForms(application);
  } catch (const std::exception& error) {
    application.ShowException(error);
    return 1;
  }
  application.Run();
  return 0;
}
