#pragma once

#include <memory>
#include <string>

namespace fw {

class TApplication;
class TForm;

// A small dialog with the message and an OK button, centred on the screen, in our own fonts so
// that any text shows (the window system's own boxes garble what their fonts lack).
std::unique_ptr<TForm> MakeErrorBox(TApplication& application, const std::string& message);

}  // namespace fw
