#pragma once

#include "toolkit/Geometry.h"
#include "toolkit/paint/Canvas.h"

namespace fw {

// The classic three-dimensional edges, in the desktop scheme's shadow and highlight colours.
void DrawEtchedFrame(Canvas& canvas, const TRect& r);  // group box: a groove one pixel deep
void DrawRaisedEdge(Canvas& canvas, const TRect& r);   // button at rest
void DrawSunkenEdge(Canvas& canvas, const TRect& r);   // pressed button, progress bar well
void DrawFocusRect(Canvas& canvas, const TRect& r);    // dotted, as keyboard focus is shown

}  // namespace fw
