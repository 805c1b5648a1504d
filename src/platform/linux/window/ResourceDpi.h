#pragma once

#include <string_view>

namespace fw {

// The screen's density as the desktop publishes it for X clients: the Xft.dpi line of the
// display's resources (RESOURCE_MANAGER, as xrdb writes it). 96, the layouts' own, when there
// is none or it is not a number; at most ten times that.
int ResourceDpi(std::string_view resources);

}  // namespace fw
