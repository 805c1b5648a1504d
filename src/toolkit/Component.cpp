/*
 * Climbs the owners until one overrides Application(); a component without an owner throws.
 */
#include "toolkit/Component.h"

#include <stdexcept>

namespace fw {

TApplication& TComponent::Application() const {
  if (!owner_) throw std::logic_error("component '" + name_ + "' has no owner");
  return owner_->Application();
}

}  // namespace fw
