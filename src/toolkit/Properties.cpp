/*
 * Applies a named value to an object: Set finds the setter by name, and the setter converts the
 * value through the Read overload for its type before handing it on.
 */
#include "toolkit/Properties.h"

#include <stdexcept>

#include "toolkit/layout/PropertyValue.h"

namespace fw {

bool PropertyTable::Set(std::string_view name, const PropertyValue& value) const {
  if (auto it = setters_.find(name); it != setters_.end()) {
    try {
      it->second(value);
    } catch (const std::invalid_argument& e) {
      value.Fail(e.what());
    }
    return true;
  }
  // The first matching prefix decides, even if its table lacks the rest: with the prefix "Font.",
  // "Font.Name" is looked up there as "Name".
  for (const Nested& nested : nested_)
    if (name.starts_with(nested.prefix))
      return nested.table->Set(name.substr(nested.prefix.size()), value);
  return false;
}

// The unnamed pointer is never read; its type alone picks the overload, since return types cannot.
int PropertyTable::Read(const PropertyValue& value, int*) { return value.Int(); }
bool PropertyTable::Read(const PropertyValue& value, bool*) { return value.Bool(); }
std::string PropertyTable::Read(const PropertyValue& value, std::string*) { return value.String(); }
TColor PropertyTable::Read(const PropertyValue& value, TColor*) { return value.Color(); }
PropertyTable::Names PropertyTable::Read(const PropertyValue& value, Names*) { return value.Set(); }
TNotifyEvent PropertyTable::Read(const PropertyValue& value, TNotifyEvent*) {
  return value.Handler();
}

int PropertyTable::ReadEnum(const PropertyValue& value, const char* const* names,
                            std::size_t count) {
  return value.Enum({names, count});
}

}  // namespace fw
