/*
 * Walks the resource text a line at a time, splits each at its first colon and keeps the last
 * Xft.dpi value that is wholly a finite number.
 */
#include "platform/linux/window/ResourceDpi.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "toolkit/paint/PixelScale.h"

namespace fw {

namespace {

constexpr std::string_view kSpace = " \t";

std::string_view Trim(std::string_view s) {
  const auto first = s.find_first_not_of(kSpace);
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(kSpace) - first + 1);
}

}  // namespace

int ResourceDpi(std::string_view resources) {
  constexpr int kMaxDpi = 10 * PixelScale::kLayoutDpi;
  int dpi = PixelScale::kLayoutDpi;
  // xrdb writes one "name:\tvalue" a line; a later line for the same name wins.
  while (!resources.empty()) {
    const auto end = resources.find('\n');
    const std::string_view line = resources.substr(0, end);
    // The last line may lack a newline; dropping all that is left then ends the loop.
    resources.remove_prefix(end == std::string_view::npos ? resources.size() : end + 1);
    const auto colon = line.find(':');
    if (colon == std::string_view::npos || Trim(line.substr(0, colon)) != "Xft.dpi") continue;
    const std::string_view value = Trim(line.substr(colon + 1));
    double number = 0;
    const auto [rest, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    // Text after the number, as in "96dpi", or an infinity skips the line, so an earlier good
    // value stands.
    if (error != std::errc() || rest != value.data() + value.size() || !std::isfinite(number))
      continue;
    // Clamping first keeps the rounded value within int: 1e9 gives 960, 143.6 gives 144.
    dpi = static_cast<int>(std::lround(std::clamp(number, 0.0, double(kMaxDpi))));
  }
  return dpi;
}

}  // namespace fw
