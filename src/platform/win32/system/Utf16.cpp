/*
 * Converts text between UTF-8 and UTF-16 with two calls each way: the first, given no buffer,
 * returns the length, and the second fills a string of exactly that size.
 */
#include "platform/win32/system/Utf16.h"

#include "platform/win32/system/Win32.h"

namespace fw {

std::wstring Widen(std::string_view utf8) {
  // Windows treats a length of zero as an error.
  if (utf8.empty()) return {};
  int size = static_cast<int>(utf8.size());
  int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
  std::wstring out(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, out.data(), n);
  return out;
}

std::string Narrow(std::wstring_view utf16) {
  if (utf16.empty()) return {};
  int size = static_cast<int>(utf16.size());
  int n = WideCharToMultiByte(CP_UTF8, 0, utf16.data(), size, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, utf16.data(), size, out.data(), n, nullptr, nullptr);
  return out;
}

}  // namespace fw
