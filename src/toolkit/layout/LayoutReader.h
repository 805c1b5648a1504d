#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace fw {

// A malformed or inapplicable layout description; the message starts with "file:line:".
class LayoutError : public std::runtime_error {
 public:
  LayoutError(std::string_view file, int line, const std::string& message);
};

struct LayoutValue {
  enum class Kind { Integer, String, Identifier, Set };
  Kind kind = Kind::Integer;
  std::int64_t integer = 0;
  std::string text;                // the string's contents, or the identifier
  std::vector<std::string> items;  // the set's identifiers
};

struct LayoutProperty {
  std::string name;  // may be dotted: "Font.Color"
  LayoutValue value;
  int line = 0;
};

// One `object Name: TClass ... end` block.
struct LayoutObject {
  std::string name;
  std::string className;
  int line = 0;
  std::vector<LayoutProperty> properties;
  std::vector<LayoutObject> children;
};

// A description as the program holds it: its text, and the file it was written in, for errors.
struct LayoutText {
  std::string_view file;
  std::string_view text;
};

// Reads a whole description: exactly one top-level object. `file` names it in errors.
LayoutObject ReadLayout(std::string_view text, std::string_view file);

}  // namespace fw
