#pragma once

namespace fw {

// The keys our controls react to, independent of the window system's key codes.
constexpr int kKeyTab = 9;
constexpr int kKeyEnter = 13;
constexpr int kKeyEscape = 27;
constexpr int kKeySpace = 32;

}  // namespace fw
