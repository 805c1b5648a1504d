#pragma once

#include <string_view>

namespace fw {

// A file of resources/, embedded in the program when it was built; throws if there is none.
std::string_view EmbeddedResource(std::string_view name);

}  // namespace fw
