#include <gtest/gtest.h>

#include "toolkit/Utf8.h"

namespace fw {
namespace {

TEST(DecodeUtf8, DecodesValidAndReplacesMalformedSequences) {
  struct Case {
    std::string_view bytes;
    std::u32string expected;
  };
  const Case cases[] = {
      {"", U""},
      {"Ag 30", U"Ag 30"},
      {"\xD0\x92\xD1\x8B!", U"Вы!"},
      {"\xE2\x80\x94", U"\u2014"},
      {"\xF0\x9F\x98\x80", U"\U0001F600"},
      {"a\x80z", U"a\uFFFDz"},          // stray continuation byte
      {"\xD0", U"\uFFFD"},              // truncated at the end
      {"\xE2\x80z", U"\uFFFDz"},        // truncated before an ASCII byte
      {"\xC0\xAF", U"\uFFFD"},          // overlong '/'
      {"\xED\xA0\x80", U"\uFFFD"},      // surrogate
      {"\xF4\x90\x80\x80", U"\uFFFD"},  // past U+10FFFF
      {"\xFF\xFE", U"\uFFFD\uFFFD"},    // bytes that never start a sequence
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DecodeUtf8(c.bytes), c.expected) << "input of " << c.bytes.size() << " bytes";
  }
}

}  // namespace
}  // namespace fw
