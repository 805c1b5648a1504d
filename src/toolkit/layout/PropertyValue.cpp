#include "toolkit/layout/PropertyValue.h"

namespace fw {

void PropertyValue::Fail(const std::string& message) const {
  throw LayoutError(file_, property_.line, property_.name + ": " + message);
}

void PropertyValue::ExpectKind(LayoutValue::Kind kind, const char* what) const {
  if (property_.value.kind != kind) Fail(std::string("expected ") + what);
}

int PropertyValue::Int() const {
  ExpectKind(LayoutValue::Kind::Integer, "a number");
  if (property_.value.integer < -1000000 || property_.value.integer > 1000000)
    Fail("number out of range");
  return static_cast<int>(property_.value.integer);
}

std::string PropertyValue::String() const {
  ExpectKind(LayoutValue::Kind::String, "a quoted string");
  return property_.value.text;
}

std::string PropertyValue::Identifier() const {
  ExpectKind(LayoutValue::Kind::Identifier, "a name");
  return property_.value.text;
}

int PropertyValue::Enum(std::span<const char* const> names) const {
  std::string id = Identifier();
  for (size_t i = 0; i < names.size(); ++i)
    if (id == names[i]) return static_cast<int>(i);
  Fail("unknown value '" + id + "'");
}

bool PropertyValue::Bool() const {
  static const char* const kBools[] = {"False", "True"};
  return Enum(kBools) == 1;
}

TColor PropertyValue::Color() const {
  TColor color = 0;
  if (!ColorFromName(Identifier().c_str(), color))
    Fail("unknown colour '" + property_.value.text + "'");
  return color;
}

std::vector<std::string> PropertyValue::Set() const {
  ExpectKind(LayoutValue::Kind::Set, "a set in brackets");
  return property_.value.items;
}

TNotifyEvent PropertyValue::Handler() const {
  TNotifyEvent handler = handlers_.find(Identifier());
  if (!handler)
    Fail("form '" + std::string(handlers_.formClass) + "' has no handler '" + property_.value.text +
         "'");
  return handler;
}

}  // namespace fw
