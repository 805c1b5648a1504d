/*
 * Parses a textual layout description into a tree of objects, each with its properties and
 * children. ReadLayout runs a Reader over the text once; ReadObject calls itself for nested
 * objects and ReadValue for what follows each '='. Line breaks matter: a property with its value
 * must fit on one line, and nothing but a comment may follow it there. The first error throws a
 * LayoutError with the current line, so no partial tree is returned.
 */
#include "toolkit/layout/LayoutReader.h"

#include <cctype>
#include <charconv>

namespace fw {

LayoutError::LayoutError(std::string_view file, int line, const std::string& message)
    : std::runtime_error(std::string(file) + ":" + std::to_string(line) + ": " + message) {}

namespace {

// A cursor over the text: each reading method starts at pos_ and leaves it just past what it took.
// Only SkipBlanks steps over line breaks, which keeps line_ correct; another method that consumed
// one would have to count it too.
class Reader {
 public:
  Reader(std::string_view text, std::string_view file) : text_(text), file_(file) {}

  LayoutObject ReadDocument() {
    SkipBlanks();
    LayoutObject root = ReadObject();
    SkipBlanks();
    if (pos_ < text_.size()) Fail("expected end of description after the last 'end'");
    return root;
  }

 private:
  [[noreturn]] void Fail(const std::string& message) const {
    throw LayoutError(file_, line_, message);
  }

  static bool IsNameStart(char c) {
    // The cast matters: std::isalpha is undefined for negative values, which a plain char can hold
    // for bytes above 127.
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
  }
  static bool IsNameChar(char c) {
    // The dot makes a nested property such as "Font.Name" a single name.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.';
  }

  // Skips spaces, line breaks and `//` comments, counting lines.
  void SkipBlanks() {
    while (pos_ < text_.size()) {
      char c = text_[pos_];
      if (c == '\n') {
        ++line_;
        ++pos_;
      } else if (c == ' ' || c == '\t' || c == '\r') {
        ++pos_;
      } else if (text_.substr(pos_, 2) == "//") {
        while (pos_ < text_.size() && text_[pos_] != '\n') ++pos_;
      } else {
        break;
      }
    }
  }

  // Skips spaces within the current line only.
  void SkipSpaces() {
    while (pos_ < text_.size() &&
           (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\r'))
      ++pos_;
  }

  std::string ReadName(const char* what) {
    if (pos_ >= text_.size() || !IsNameStart(text_[pos_])) Fail(std::string("expected ") + what);
    size_t start = pos_;
    while (pos_ < text_.size() && IsNameChar(text_[pos_])) ++pos_;
    return std::string(text_.substr(start, pos_ - start));
  }

  void Expect(char c, const std::string& what) {
    SkipSpaces();
    if (pos_ >= text_.size() || text_[pos_] != c) Fail(std::string("expected ") + what);
    ++pos_;
  }

  void ExpectLineEnd() {
    SkipSpaces();
    // The comment or line break itself is left for SkipBlanks, which does the counting. The end of
    // the text also passes as a line end.
    if (text_.substr(pos_, 2) == "//") return;
    if (pos_ < text_.size() && text_[pos_] != '\n') Fail("unexpected text at end of line");
  }

  LayoutObject ReadObject() {
    LayoutObject object;
    object.line = line_;
    if (ReadName("'object'") != "object") Fail("expected 'object'");
    SkipSpaces();
    object.name = ReadName("an object name");
    Expect(':', "':' after the object name");
    SkipSpaces();
    object.className = ReadName("a class name");
    ExpectLineEnd();
    for (;;) {
      SkipBlanks();
      if (pos_ >= text_.size()) Fail("object '" + object.name + "' has no 'end'");
      // Taken before the value is read, so the property records the line its name is on.
      int line = line_;
      std::string word = ReadName("a property, 'object' or 'end'");
      // "end" and "object" are recognised before properties, so neither can be a property's name.
      if (word == "end") {
        ExpectLineEnd();
        return object;
      }
      if (word == "object") {
        // Steps back over the keyword because ReadObject reads it itself. No line break lies in
        // between, so line_ needs no correction.
        pos_ -= word.size();
        object.children.push_back(ReadObject());
        continue;
      }
      Expect('=', "'=' after property '" + word + "'");
      LayoutProperty property{word, ReadValue(word), line};
      ExpectLineEnd();
      object.properties.push_back(std::move(property));
    }
  }

  LayoutValue ReadValue(const std::string& property) {
    SkipSpaces();
    // SkipSpaces stops at the line break, so a value missing after '=' is reported here instead of
    // being taken from the next line.
    if (pos_ >= text_.size() || text_[pos_] == '\n')
      Fail("property '" + property + "' has no value");
    char c = text_[pos_];
    LayoutValue value;
    if (c == '\'') {
      value.kind = LayoutValue::Kind::String;
      value.text = ReadString(property);
    } else if (c == '[') {
      value.kind = LayoutValue::Kind::Set;
      ++pos_;
      SkipSpaces();
      // The empty set "[]" is handled apart, as the loop below demands a name first. For the same
      // reason "[a,]" is refused.
      if (pos_ < text_.size() && text_[pos_] == ']') {
        ++pos_;
        return value;
      }
      for (;;) {
        SkipSpaces();
        value.items.push_back(ReadName("a set element"));
        SkipSpaces();
        if (pos_ < text_.size() && text_[pos_] == ']') {
          ++pos_;
          return value;
        }
        Expect(',', "',' or ']' in the set of '" + property + "'");
      }
    } else if (c == '-' || std::isdigit(static_cast<unsigned char>(c))) {
      value.kind = LayoutValue::Kind::Integer;
      size_t start = pos_;
      if (c == '-') ++pos_;
      while (pos_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos_]))) ++pos_;
      auto [end, error] = std::from_chars(text_.data() + start, text_.data() + pos_, value.integer);
      // This catches a lone '-' and numbers too large for the field. In "1.5" the digits end at
      // the dot, so 1 is read here and ExpectLineEnd then rejects the rest.
      if (error != std::errc() || end != text_.data() + pos_)
        Fail("malformed number for '" + property + "'");
    } else if (IsNameStart(c)) {
      value.kind = LayoutValue::Kind::Identifier;
      value.text = ReadName("a value");
    } else {
      Fail("malformed value for '" + property + "'");
    }
    return value;
  }

  // 'text' with '' standing for one quote; a string never spans lines.
  std::string ReadString(const std::string& property) {
    ++pos_;
    std::string result;
    for (;;) {
      if (pos_ >= text_.size() || text_[pos_] == '\n')
        Fail("unterminated string for '" + property + "'");
      char c = text_[pos_++];
      if (c != '\'') {
        // Bytes are copied as they stand; there are no backslash escapes, and "//" within quotes
        // is text, not a comment.
        result += c;
      } else if (pos_ < text_.size() && text_[pos_] == '\'') {
        // A quote directly followed by another is text, so 'It''s' reads as It's; a quote followed
        // by anything else closes the string.
        result += '\'';
        ++pos_;
      } else {
        return result;
      }
    }
  }

  // Both are views: the text and the file name must outlive the Reader, while the names and
  // strings it returns are copies.
  std::string_view text_;
  std::string_view file_;
  size_t pos_ = 0;
  int line_ = 1;
};

}  // namespace

LayoutObject ReadLayout(std::string_view text, std::string_view file) {
  return Reader(text, file).ReadDocument();
}

}  // namespace fw
