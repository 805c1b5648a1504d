#pragma once

#include <string>
#include <string_view>

namespace fw {

std::string IntToStr(long long value);
// Decimal text with an optional leading minus sign; throws std::invalid_argument otherwise.
long long StrToInt(std::string_view text);

}  // namespace fw
