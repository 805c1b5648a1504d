#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace fw {

// Paths to and from the program's UTF-8 strings. Where a path's own characters are wide (Windows),
// its narrow string() would go through the ANSI code page and lose what that lacks; on Linux these
// keep the bytes as they are.
inline std::filesystem::path PathFromUtf8(std::string_view utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

inline std::string Utf8FromPath(const std::filesystem::path& path) {
  std::u8string utf8 = path.u8string();
  return std::string(utf8.begin(), utf8.end());
}

}  // namespace fw
