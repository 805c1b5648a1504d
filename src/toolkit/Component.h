#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/Events.h"
#include "toolkit/Properties.h"

namespace fw {

class TApplication;

// Something with a name and an owner. The owner destroys what it owns, newest first.
class TComponent : public TObject {
 public:
  explicit TComponent(TComponent* owner) : owner_(owner) {}
  ~TComponent() override { DestroyComponents(); }
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  virtual std::string_view ClassName() const = 0;
  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  // The application at the root of the ownership chain.
  virtual TApplication& Application() const;

  // Sets a property from a layout description; false when this class has no such property.
  bool SetProperty(std::string_view name, const PropertyValue& value) const {
    return properties_.Set(name, value);
  }
  // Called once every component of the layout has been built and set.
  virtual void Loaded() {}

  template <class T>
  T& Adopt(std::unique_ptr<T> component) {
    T& ref = *component;
    components_.push_back(std::move(component));
    return ref;
  }

 protected:
  // Each class adds the properties it publishes in its constructor.
  PropertyTable& Published() { return properties_; }
  void DestroyComponents() {
    while (!components_.empty()) components_.pop_back();
  }

 private:
  TComponent* owner_;
  std::string name_;
  std::vector<std::unique_ptr<TComponent>> components_;
  PropertyTable properties_;
};

}  // namespace fw
