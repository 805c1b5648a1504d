#include <exception>

#include "platform/Vcl.h"
#include "windows/Unit1.h"
#include "windows/Unit2.h"
#include "windows/Unit3.h"

int main() {
  fw::TApplication application(fw::DesktopPlatform());
  try {
    application.CreateForm(TitleOS);
    application.CreateForm(Black);
    application.CreateForm(TitlePelk);
  } catch (const std::exception& error) {
    application.ShowException(error);
    return 1;
  }
  return application.Run();
}
