#include "windows/Program.h"

#include <exception>

#include "toolkit/FormArea.h"
#include "windows/Resources.h"
#include "windows/Unit1.h"
#include "windows/Unit2.h"
#include "windows/Unit3.h"

void CreateProgramForms(fw::TApplication& application,
                        const std::function<void(fw::TForm&)>& created) {
  application.SetIcon(fw::ReadXpm(fw::EmbeddedResource("fakewipe.xpm")));
  auto create = [&application, created](auto*& reference) {
    application.CreateForm(reference);
    if (created) created(*reference);
  };
  create(TitleOS);
  create(Black);
  // The reveal comes 33 s later: built once the warning is drawn, but kept on the screen from the
  // start, as its layout places it, so that the warning is never scaled again.
  application.KeepOnScreen({fw::FormArea(*TitleOS), fw::FormArea(TTitlePelk::Layout())});
  application.AfterFirstPaint([create] { create(TitlePelk); });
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
