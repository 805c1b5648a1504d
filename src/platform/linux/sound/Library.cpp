#include "platform/linux/sound/Library.h"

#include <dlfcn.h>

namespace fw {

std::optional<Library> Library::Load(const char* name) {
  // Kept mapped once closed: libraries like these may leave handlers behind them.
  void* handle = dlopen(name, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
  if (!handle) return std::nullopt;
  return Library(handle);
}

void Library::Closer::operator()(void* handle) const { dlclose(handle); }

void* Library::Symbol(const char* name) const { return dlsym(handle_.get(), name); }

}  // namespace fw
