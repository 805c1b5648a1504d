// What the write audit must catch: writes a file into the folder it is given, a value into the
// registry (HKCU\Software\fakewipe-misbehaver) and starts another program. Run only by the
// audit's own check, never beside the program under test.
//
//   fw_wine_misbehaver FOLDER

#include <windows.h>

#include <string>

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) return 2;
  const std::wstring file = std::wstring(argv[1]) + L"\\written.txt";
  HANDLE handle = CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return 1;
  DWORD written = 0;
  WriteFile(handle, "x", 1, &written, nullptr);
  CloseHandle(handle);
  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\fakewipe-misbehaver", 0, nullptr, 0,
                      KEY_SET_VALUE, nullptr, &key, nullptr) != ERROR_SUCCESS)
    return 1;
  const DWORD value = 1;
  const LONG set = RegSetValueExW(key, L"written", 0, REG_DWORD,
                                  reinterpret_cast<const BYTE*>(&value), sizeof value);
  RegCloseKey(key);
  if (set != ERROR_SUCCESS) return 1;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  wchar_t command[] = L"C:\\windows\\system32\\cmd.exe /c exit 0";
  if (!CreateProcessW(nullptr, command, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &process))
    return 1;
  WaitForSingleObject(process.hProcess, 10000);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return 0;
}
