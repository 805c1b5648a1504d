#pragma once

#include <string>

#include "toolkit/Platform.h"
#include "toolkit/StartWatch.h"

namespace fw {

// The desktop platform, telling `steps` of each step of start-up as it begins (the benchmark's
// timing from inside; DesktopPlatform(programName) tells no one).
Platform DesktopPlatform(const std::string& programName, StartWatch::StepHook steps);

}  // namespace fw
