/*
 * Decodes in one pass: the lead byte gives the sequence's length, its first bits and the smallest
 * value that length may carry. Continuation bytes are then gathered and the result is checked as a
 * whole.
 */
#include "toolkit/Utf8.h"

namespace fw {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

}  // namespace

std::u32string DecodeUtf8(std::string_view utf8) {
  std::u32string out;
  out.reserve(utf8.size());
  std::size_t i = 0;
  while (i < utf8.size()) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    int length = 0;
    char32_t cp = 0;
    char32_t minimum = 0;
    if (lead < 0x80) {
      out.push_back(lead);
      ++i;
      continue;
    } else if ((lead & 0xE0) == 0xC0) {
      length = 2, cp = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3, cp = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4, cp = lead & 0x07, minimum = 0x10000;
    } else {
      out.push_back(kReplacement);
      ++i;
      continue;
    }
    std::size_t next = i + 1;
    while (next < utf8.size() && next < i + length &&
           IsContinuation(static_cast<unsigned char>(utf8[next]))) {
      cp = (cp << 6) | (static_cast<unsigned char>(utf8[next]) & 0x3F);
      ++next;
    }
    const bool complete = next == i + length;
    // The bytes C0 80 spell 0, below the two-byte minimum of 0x80, and so are refused as overlong.
    const bool valid = complete && cp >= minimum && cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF);
    out.push_back(valid ? cp : kReplacement);
    // Resumes at the first byte not consumed: E2 82 41 gives one replacement, and the 41 is still
    // read as 'A'.
    i = next;
  }
  return out;
}

}  // namespace fw
