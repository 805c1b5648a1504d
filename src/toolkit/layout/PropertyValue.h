#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/Colors.h"
#include "toolkit/Events.h"
#include "toolkit/layout/LayoutReader.h"

namespace fw {

// The handlers a description's events may name: the form's, by name (empty when it has none).
struct HandlerTable {
  std::string_view formClass;  // for errors
  std::function<TNotifyEvent(const std::string& name)> find;
};

// A property of a layout description, read as the type its setter wants. A value of the wrong kind
// throws a LayoutError naming the file, the line and the property.
class PropertyValue {
 public:
  PropertyValue(const LayoutProperty& property, std::string_view file, const HandlerTable& handlers)
      : property_(property), file_(file), handlers_(handlers) {}

  int Int() const;
  std::string String() const;
  bool Bool() const;
  TColor Color() const;
  std::string Identifier() const;
  std::vector<std::string> Set() const;
  TNotifyEvent Handler() const;
  // The index of the identifier among `names`.
  int Enum(std::span<const char* const> names) const;

  [[noreturn]] void Fail(const std::string& message) const;

 private:
  void ExpectKind(LayoutValue::Kind kind, const char* what) const;

  const LayoutProperty& property_;
  std::string_view file_;
  const HandlerTable& handlers_;
};

}  // namespace fw
