/*
 * Converts integers to decimal text and back, refusing text that is not a number throughout.
 */
#include "toolkit/SysUtils.h"

#include <charconv>
#include <stdexcept>

namespace fw {

std::string IntToStr(long long value) { return std::to_string(value); }

long long StrToInt(std::string_view text) {
  long long value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Parsing stops without error at the x of "12x"; only the comparison of `end` catches it.
  if (text.empty() || error != std::errc() || end != text.data() + text.size())
    throw std::invalid_argument("'" + std::string(text) + "' is not a valid integer value");
  return value;
}

}  // namespace fw
