#include "platform/linux/sound/SharedLibrary.h"

#include <dlfcn.h>

namespace fw {

std::optional<SharedLibrary> SharedLibrary::Load(const char* name) {
  // Kept mapped once closed: libraries like these may leave handlers behind them.
  void* handle = dlopen(name, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
  if (!handle) return std::nullopt;
  return SharedLibrary(handle);
}

void SharedLibrary::Closer::operator()(void* handle) const { dlclose(handle); }

void* SharedLibrary::Symbol(const char* name) const { return dlsym(handle_.get(), name); }

}  // namespace fw
