#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/Colors.h"
#include "toolkit/Events.h"

namespace fw {

class PropertyValue;

// The properties a class publishes to layout descriptions: each with its name, the type its
// setter takes and the setter. A setter that cannot take a value throws std::invalid_argument;
// the description's error then names the file, the line and the property.
class PropertyTable {
 public:
  using Names = std::vector<std::string>;

  PropertyTable() = default;
  PropertyTable(const PropertyTable&) = delete;
  PropertyTable& operator=(const PropertyTable&) = delete;

  // T is one of int, bool, std::string, TColor, Names (a set in brackets) or TNotifyEvent (a
  // handler of the form, by name).
  template <class T>
  void Add(const std::string& name, std::function<void(T)> set) {
    setters_[name] = [set = std::move(set)](const PropertyValue& value) {
      set(Read(value, static_cast<T*>(nullptr)));
    };
  }
  // One of `names`, handed to the setter as its index.
  template <std::size_t N>
  void AddEnum(const std::string& name, const char* const (&names)[N],
               std::function<void(int)> set) {
    setters_[name] = [&names, set = std::move(set)](const PropertyValue& value) {
      set(ReadEnum(value, names, N));
    };
  }
  // Another object's properties under a prefix: "Font." and the font's own names.
  void AddNested(const std::string& prefix, const PropertyTable& nested) {
    nested_.push_back({prefix, &nested});
  }

  // False when there is no property of that name.
  bool Set(std::string_view name, const PropertyValue& value) const;

 private:
  struct Nested {
    std::string prefix;
    const PropertyTable* table;
  };
  static int Read(const PropertyValue& value, int*);
  static bool Read(const PropertyValue& value, bool*);
  static std::string Read(const PropertyValue& value, std::string*);
  static TColor Read(const PropertyValue& value, TColor*);
  static Names Read(const PropertyValue& value, Names*);
  static TNotifyEvent Read(const PropertyValue& value, TNotifyEvent*);
  static int ReadEnum(const PropertyValue& value, const char* const* names, std::size_t count);

  std::map<std::string, std::function<void(const PropertyValue&)>, std::less<>> setters_;
  std::vector<Nested> nested_;
};

}  // namespace fw
