#pragma once

#include <functional>

#include "toolkit/Vcl.h"

// The program's name: its window class, its sound client, its error box's caption, the prefix of
// its messages and the folder of its files.
inline constexpr char kProgramName[] = "fakewipe";

// Gives the application the program's icon, then creates the program's windows in their order,
// each into its reference: the warning (TitleOS, the main form) and the dark cover (Black) at
// once, the reveal (TitlePelk) once the warning's first frame is painted (TApplication::
// ShowMainForm, where Run begins). `created` is told of each form as soon as it stands, before
// the next is begun. A failure passes on with the windows created so far (the reveal's, from
// ShowMainForm).
void CreateProgramForms(fw::TApplication& application,
                        const std::function<void(fw::TForm&)>& created = {});

// The whole program on an application: creates its windows and runs the show. A failure to start
// is reported (see TApplication::ReportError) and makes the exit status 1.
int RunProgram(fw::TApplication& application, const std::function<void(fw::TForm&)>& created = {});
