#include "windows/Program.h"

#include <exception>

#include "windows/Resources.h"
#include "windows/Unit1.h"
#include "windows/Unit2.h"
#include "windows/Unit3.h"

void CreateProgramForms(fw::TApplication& application,
                        const std::function<void(fw::TForm&)>& created) {
  application.SetIcon(fw::ReadXpm(fw::EmbeddedResource("fakewipe.xpm")));
  auto create = [&](auto*& reference) {
    application.CreateForm(reference);
    if (created) created(*reference);
  };
  create(TitleOS);
  create(Black);
  create(TitlePelk);
  application.KeepOnScreen({TitleOS, TitlePelk});
}

int RunProgram(fw::TApplication& application, const std::function<void(fw::TForm&)>& created) {
  try {
    CreateProgramForms(application, created);
  } catch (const std::exception& error) {
    application.ReportError(error);
    return 1;
  }
  return application.Run();
}
