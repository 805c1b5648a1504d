#pragma once

#include <string>
#include <string_view>

namespace fw {

// The program's texts and paths are UTF-8; Windows' wide API takes UTF-16. Malformed input becomes
// U+FFFD rather than an error.
std::wstring Widen(std::string_view utf8);
std::string Narrow(std::wstring_view utf16);

}  // namespace fw
