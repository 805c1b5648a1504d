#pragma once

#include <functional>

namespace fw {

class TObject {
 public:
  virtual ~TObject() = default;
};

// An event handler bound to its form: Sender is the component that raised the event.
using TNotifyEvent = std::function<void(TObject* Sender)>;

}  // namespace fw
