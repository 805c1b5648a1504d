#include "platform/linux/system/Confinement.h"

namespace fw {

// The program without its kernel guard, for the tests that show the guard is what refuses.
void ConfineProcess() {}

}  // namespace fw
