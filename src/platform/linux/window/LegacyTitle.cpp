#include "platform/linux/window/LegacyTitle.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace fw {

namespace {

// Compound text's designations of the right half (GR) and its UTF-8 segments.
constexpr std::string_view kLatin1Right = "\x1b-A", kCyrillicRight = "\x1b-L";
constexpr std::string_view kUtf8Begin = "\x1b%G", kUtf8End = "\x1b%@";

// A character's byte in ISO 8859-5, where Xlib takes it there: the characters it shares with
// Latin-1 (no-break space, soft hyphen, section sign) Xlib writes in Latin-1.
std::optional<unsigned char> Cyrillic(char32_t c) {
  if (c >= 0x401 && c <= 0x40C) return static_cast<unsigned char>(c - 0x401 + 0xA1);
  if (c >= 0x40E && c <= 0x44F) return static_cast<unsigned char>(c - 0x40E + 0xAE);
  if (c >= 0x451 && c <= 0x45C) return static_cast<unsigned char>(c - 0x451 + 0xF1);
  if (c == 0x45E || c == 0x45F) return static_cast<unsigned char>(c - 0x45E + 0xFE);
  if (c == 0x2116) return 0xF0;  // numero sign
  return std::nullopt;
}

struct Character {
  char32_t code;
  std::string_view utf8;  // its bytes as they came
};

// The characters of `text`, leaving out what is no UTF-8; whether anything was left out.
std::vector<Character> Decode(std::string_view text, bool& damaged) {
  std::vector<Character> characters;
  damaged = false;
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const std::size_t length = lead < 0x80   ? 1
                               : lead < 0xC2 ? 0
                               : lead < 0xE0 ? 2
                               : lead < 0xF0 ? 3
                               : lead < 0xF5 ? 4
                                             : 0;
    char32_t code = length == 1   ? lead
                    : length == 2 ? lead & 0x1F
                    : length == 3 ? lead & 0x0F
                                  : lead & 0x07;
    bool whole = length != 0 && i + length <= text.size();
    for (std::size_t k = 1; whole && k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      whole = (next & 0xC0) == 0x80;
      code = (code << 6) | (next & 0x3F);
    }
    // The shortest form only, as Xlib reads it (which takes surrogates and F4 90.. beyond
    // U+10FFFF).
    if (whole && ((length == 3 && code < 0x800) || (length == 4 && code < 0x10000))) whole = false;
    if (!whole) {
      // A sequence cut short by the end of the text is dropped as Xlib drops it, unreported.
      if (length == 0 || i + length <= text.size()) damaged = true;
      ++i;
      continue;
    }
    characters.push_back({code, text.substr(i, length)});
    i += length;
  }
  return characters;
}

}  // namespace

LegacyTitle EncodeLegacyTitle(std::string_view utf8) {
  utf8 = utf8.substr(0, utf8.find('\0'));
  bool damaged = false;
  const std::vector<Character> characters = Decode(utf8, damaged);
  bool latin1 = !damaged;
  for (const Character& c : characters) latin1 = latin1 && c.code <= 0xFF;
  LegacyTitle title{!latin1, {}};
  std::string& out = title.bytes;
  if (latin1) {
    for (const Character& c : characters) out += static_cast<char>(c.code);
    return title;
  }
  // The left half stays ASCII throughout; the right one starts as Latin-1's.
  bool rightIsLatin1 = true, inUtf8 = false;
  for (const Character& c : characters) {
    const bool ascii = c.code < 0x80;
    const std::optional<unsigned char> cyrillic = Cyrillic(c.code);
    const bool latin1Right = c.code >= 0x80 && c.code <= 0xFF;
    if (inUtf8 && (ascii || latin1Right || cyrillic)) {
      out += kUtf8End;
      inUtf8 = false;
    }
    // Of the controls Xlib keeps tab, newline and escape only, though the others too end a UTF-8
    // segment and the C1 ones call Latin-1 back.
    if (ascii) {
      if (c.code == '\t' || c.code == '\n' || c.code == 0x1B || (c.code >= 0x20 && c.code < 0x7F))
        out += static_cast<char>(c.code);
    } else if (latin1Right) {
      if (!rightIsLatin1) out += kLatin1Right;
      rightIsLatin1 = true;
      if (c.code >= 0xA0) out += static_cast<char>(c.code);
    } else if (cyrillic) {
      if (rightIsLatin1) out += kCyrillicRight;
      rightIsLatin1 = false;
      out += static_cast<char>(*cyrillic);
    } else {
      if (!inUtf8) out += kUtf8Begin;
      inUtf8 = true;
      out += c.utf8;
    }
  }
  if (inUtf8) out += kUtf8End;
  return title;
}

}  // namespace fw
