/*
 * Reads an XPM text into an Icon by looking only at its quoted strings: a header, then the
 * colours, then the pixel rows. ReadXpm checks each part before using it and throws on the first
 * mismatch, so no partly filled icon is returned.
 */
#include "toolkit/Icon.h"

#include <array>
#include <charconv>
#include <stdexcept>
#include <string>

namespace fw {

namespace {

// The quoted strings of the XPM, in order.
std::vector<std::string_view> QuotedStrings(std::string_view text) {
  std::vector<std::string_view> strings;
  size_t pos = 0;
  // Text between the strings is skipped unread, and backslash escapes are not recognised. The
  // views point into the given text, which must outlive them.
  while ((pos = text.find('"', pos)) != std::string_view::npos) {
    size_t end = text.find('"', pos + 1);
    if (end == std::string_view::npos) throw std::runtime_error("icon: unterminated string");
    strings.push_back(text.substr(pos + 1, end - pos - 1));
    pos = end + 1;
  }
  return strings;
}

int Number(std::string_view& s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  int value = 0;
  auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
  // Limits each header number to 1 to 256, which also bounds the sizes computed from them.
  if (error != std::errc() || value <= 0 || value > 256)
    throw std::runtime_error("icon: bad header");
  // Moves the caller's view past the number, so repeated calls read the header from left to right.
  s.remove_prefix(end - s.data());
  return value;
}

}  // namespace

Icon ReadXpm(std::string_view text) {
  std::vector<std::string_view> strings = QuotedStrings(text);
  if (strings.empty()) throw std::runtime_error("icon: no XPM header");
  std::string_view header = strings[0];
  Icon icon;
  icon.width = Number(header);
  icon.height = Number(header);
  int colors = Number(header);
  if (Number(header) != 1) throw std::runtime_error("icon: only one character per pixel is read");
  // A header of "16 16 4 1" needs exactly 1 + 4 + 16 = 21 strings; the indexing below relies on
  // this.
  if (strings.size() != static_cast<size_t>(1 + colors + icon.height))
    throw std::runtime_error("icon: wrong number of lines");

  std::array<int, 256> index{};
  // -1 marks a character no colour line has declared.
  index.fill(-1);
  std::vector<Pixel> palette;
  std::vector<bool> clear;
  for (int i = 0; i < colors; ++i) {
    std::string_view line = strings[1 + i];
    if (line.size() < 5 || line.substr(1, 3) != " c ") throw std::runtime_error("icon: bad colour");
    std::string_view value = line.substr(4);
    // The cast keeps characters above 127 from becoming negative indexes. If a character is
    // declared twice, the later colour wins.
    index[static_cast<unsigned char>(line[0])] = i;
    if (value == "None") {
      // A placeholder that keeps palette and clear in step.
      palette.push_back(0);
      clear.push_back(true);
      continue;
    }
    unsigned rgb = 0;
    // The end pointer must lie past all six digits, so "#12G456" is refused although its start
    // parses.
    if (value.size() != 7 || value[0] != '#' ||
        std::from_chars(value.data() + 1, value.data() + 7, rgb, 16).ptr != value.data() + 7)
      throw std::runtime_error("icon: colours are written #RRGGBB");
    palette.push_back(rgb);
    clear.push_back(false);
  }
  for (int y = 0; y < icon.height; ++y) {
    std::string_view row = strings[1 + colors + y];
    if (row.size() != static_cast<size_t>(icon.width)) throw std::runtime_error("icon: bad row");
    for (char c : row) {
      int i = index[static_cast<unsigned char>(c)];
      if (i < 0) throw std::runtime_error("icon: pixel of undeclared colour");
      icon.pixels.push_back(palette[i]);
      icon.transparent.push_back(clear[i]);
    }
  }
  return icon;
}

}  // namespace fw
