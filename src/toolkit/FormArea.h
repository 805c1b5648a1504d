#pragma once

#include "toolkit/Geometry.h"
#include "toolkit/layout/LayoutReader.h"

namespace fw {

class TForm;

// Where a form stands on the screen, as TApplication::KeepOnScreen takes it: its client size at
// its Left and Top.
TRect FormArea(const TForm& form);

// The same for a form not built yet, from its layout: the Left, Top, ClientWidth and ClientHeight
// its top object sets (0 where it sets none, as a form starts). A value that is no number throws
// the LayoutError building the form would.
TRect FormArea(LayoutText layout);

}  // namespace fw
