#include <windows.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "platform/win32/system/Utf16.h"
#include "sound/SoundFile.h"

namespace fw {
namespace {

HANDLE Handle(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

// The system's own words for an error, as the tail of our sentence.
std::string Describe(DWORD error) {
  wchar_t* text = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::string out = length > 0 ? Narrow({text, length}) : std::string();
  LocalFree(text);
  while (!out.empty() &&
         (out.back() == '\n' || out.back() == '\r' || out.back() == '.' || out.back() == ' ')) {
    out.pop_back();
  }
  if (out.empty()) return "system error " + std::to_string(error);
  out[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(out[0])));
  return out;
}

std::string Reason(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_NETPATH:
    case ERROR_INVALID_DRIVE:
      return "no such file";
    case ERROR_ACCESS_DENIED:
      return "permission denied";
    default:
      return Describe(error);
  }
}

// The name in the form that is not cut at 260 characters (MAX_PATH): "\\?\C:\..." or
// "\\?\UNC\server\...", made from the full name, since in that form Windows resolves no ".", ".."
// or "/" itself. A device's name ("\\.\NUL") and one already in that form stay as they are.
std::wstring LongForm(const std::wstring& path) {
  std::wstring full(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n =
        GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (n == 0) return path;
    if (n < full.size()) {
      full.resize(n);
      break;
    }
    full.resize(n);  // too short: n is the room it needs
  }
  if (full.starts_with(L"\\\\?\\") || full.starts_with(L"\\\\.\\")) return full;
  if (full.starts_with(L"\\\\")) return L"\\\\?\\UNC\\" + full.substr(2);
  return L"\\\\?\\" + full;
}

}  // namespace

SoundFile::SoundFile(const std::string& path) : path_(path) {
  if (path.empty()) throw CannotOpen(path, "no such file");
  const std::wstring wide = LongForm(Widen(path));
  // Others may read it as we do. Backup semantics open a directory too, so that we can say so.
  const HANDLE handle =
      CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                  FILE_ATTRIBUTE_NORMAL | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) throw CannotOpen(path, Reason(GetLastError()));
  std::string refusal;
  BY_HANDLE_FILE_INFORMATION information{};
  LARGE_INTEGER size{};
  if (GetFileType(handle) != FILE_TYPE_DISK) {
    refusal = "it is not a regular file";
  } else if (!GetFileInformationByHandle(handle, &information)) {
    refusal = Reason(GetLastError());
  } else if (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
    refusal = "it is a directory";
  } else if (!GetFileSizeEx(handle, &size)) {
    refusal = Reason(GetLastError());
  }
  if (!refusal.empty()) {
    CloseHandle(handle);  // no destructor runs for a file never opened
    Fail(refusal);
  }
  handle_ = reinterpret_cast<std::intptr_t>(handle);
  size_ = static_cast<std::uint64_t>(size.QuadPart);
}

SoundFile::~SoundFile() { CloseHandle(Handle(handle_)); }

std::size_t SoundFile::ReadInto(std::uint64_t offset, void* into, std::size_t count) const {
  auto* bytes = static_cast<std::uint8_t*>(into);
  std::size_t got = 0;
  while (got < count) {
    // Each read says where it starts, so no file position is shared between reads.
    OVERLAPPED at{};
    const std::uint64_t from = offset + got;
    at.Offset = static_cast<DWORD>(from);
    at.OffsetHigh = static_cast<DWORD>(from >> 32);
    const DWORD ask = static_cast<DWORD>(std::min<std::size_t>(count - got, 1u << 30));
    DWORD n = 0;
    if (!ReadFile(Handle(handle_), bytes + got, ask, &n, &at)) {
      const DWORD error = GetLastError();
      if (error == ERROR_HANDLE_EOF) break;
      Fail(Reason(error));
    }
    if (n == 0) break;
    got += n;
  }
  return got;
}

}  // namespace fw
