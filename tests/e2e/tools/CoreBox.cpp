// Shows the program's box for a screen it cannot draw on, with the message it gives there, and
// exits 0 once the box is dismissed.
//
//   fw_e2e_core_box

#include "platform/linux/window/CoreErrorBox.h"

int main() {
  fw::ShowCoreErrorBox(
      "fakewipe",
      "Cannot show a window: the screen of the X display has 8-bit colour and no true-colour "
      "visual; fakewipe needs a true-colour screen (16, 24 or 30 bits, for instance)");
  return 0;
}
