/*
 * Swaps ALSA's error handler for one that does nothing, and holds the library open from
 * construction to destruction so that the setting is not lost by an unload in between.
 */
#include "platform/sound/QuietAlsa.h"

#include <dlfcn.h>

namespace fw {

namespace {

using ErrorHandler = void (*)(const char* file, int line, const char* function, int error,
                              const char* format, ...);
using SetErrorHandler = int (*)(ErrorHandler);

void Ignore(const char*, int, const char*, int, const char*, ...) {}

SetErrorHandler Setter(void* library) {
  return reinterpret_cast<SetErrorHandler>(dlsym(library, "snd_lib_error_set_handler"));
}

}  // namespace

QuietAlsa::QuietAlsa() {
  library_ = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
  if (!library_) return;  // no ALSA, nothing to quieten
  if (SetErrorHandler set = Setter(library_)) set(Ignore);
}

QuietAlsa::~QuietAlsa() {
  if (!library_) return;
  // Null brings back ALSA's default handler, set while the library is still open.
  if (SetErrorHandler set = Setter(library_)) set(nullptr);
  dlclose(library_);
}

}  // namespace fw
