#include "windows/Program.h"

#include "windows/Unit1.h"
#include "windows/Unit2.h"
#include "windows/Unit3.h"

void CreateProgramForms(fw::TApplication& application,
                        const std::function<void(fw::TForm&)>& created) {
  auto create = [&](auto*& reference) {
    application.CreateForm(reference);
    if (created) created(*reference);
  };
  create(TitleOS);
  create(Black);
  create(TitlePelk);
}
