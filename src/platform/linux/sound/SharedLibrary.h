#pragma once

#include <memory>
#include <optional>

namespace fw {

// A shared library loaded at run time. The sound libraries are loaded only once a sound is to
// play on them: linked in, they would cost every start-up their loading (libpulse brings some
// thirty libraries with it), and a machine without them still runs the program silently.
class SharedLibrary {
 public:
  // Empty when the library cannot be loaded.
  static std::optional<SharedLibrary> Load(const char* name);

  // Points `function` at the library's symbol `name`; false when it has none.
  template <class Function>
  bool Find(Function& function, const char* name) const {
    function = reinterpret_cast<Function>(Symbol(name));
    return function != nullptr;
  }

 private:
  struct Closer {
    void operator()(void* handle) const;
  };
  explicit SharedLibrary(void* handle) : handle_(handle) {}
  void* Symbol(const char* name) const;

  std::unique_ptr<void, Closer> handle_;
};

}  // namespace fw
