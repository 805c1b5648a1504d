#pragma once

#include <string>
#include <string_view>

namespace fw {

// Decodes UTF-8 into code points. Each malformed sequence (a stray continuation byte, a truncated
// or overlong sequence, a surrogate, a value past U+10FFFF) becomes one U+FFFD, so any byte string
// yields something drawable.
std::u32string DecodeUtf8(std::string_view utf8);

}  // namespace fw
