#pragma once

#include <string>
#include <string_view>

namespace fw {

// Decodes UTF-8 into code points. Malformed input (stray continuation bytes, truncated or overlong
// sequences, surrogates, values past U+10FFFF) becomes U+FFFD, one per maximal invalid run start,
// so any byte string yields something drawable.
std::u32string DecodeUtf8(std::string_view utf8);

}  // namespace fw
