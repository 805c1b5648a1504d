// Reads the program's windows as Win32 sees them, from another process of the same Wine session,
// so that a test can hold the outer rectangle and the frame styles against what X shows.
//
//   fw_wine_probe window TITLE  ->  outer X,Y WxH client X,Y WxH style 0x... exstyle 0x...
//                                   visible 0|1 owned 0|1
//   fw_wine_probe owner TITLE   ->  owner 0x... WxH visible 0|1 of that window's owner (the
//                                   program's application window, its task-bar entry)
//   fw_wine_probe front         ->  WxH TITLE of the foreground window (its client size)
//   fw_wine_probe box           ->  title TEXT, then one line "text TEXT" per child window
//   fw_wine_probe session       ->  holds a hidden window titled "fw_wine_probe session" until
//                                   killed, so that Wine's desktop process runs before the
//                                   program under test starts, and goes on running
//   fw_wine_probe post WHO MESSAGE WPARAM LPARAM
//                               ->  posts the message (numbers, 0x... for hexadecimal) to the
//                                   window of the title WHO, or to its owner for "owner:TITLE"
//   fw_wine_probe loop TITLE    ->  "menu 0|1 move 0|1": whether the thread of that window is in
//                                   one of Windows' own menu or move/size loops
//   fw_wine_probe colour INDEX  ->  "R G B" of that system colour (GetSysColor)
//   fw_wine_probe other         ->  another program's window, "fw_wine_probe other", shown and
//                                   in front, until killed; prints "front MS WxH TITLE" each
//                                   time the foreground window changes (MS: GetTickCount64)
//
// Exits 0 with the answer, 1 when there is no such window, 2 on a wrong call.

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cwchar>
#include <string>

namespace {

void Print(const std::string& text) {
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), text.data(), static_cast<DWORD>(text.size()), &written,
            nullptr);
}

std::string Utf8(const std::wstring& text) {
  if (text.empty()) return {};
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                       nullptr, 0, nullptr, nullptr);
  std::string out(size, '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size,
                      nullptr, nullptr);
  return out;
}

std::wstring TextOf(HWND window) {
  std::wstring text(GetWindowTextLengthW(window) + 1, L'\0');
  text.resize(GetWindowTextW(window, text.data(), static_cast<int>(text.size())));
  return text;
}

std::string Rect(int x, int y, int width, int height) {
  return std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(width) + "x" +
         std::to_string(height);
}

std::string Hex(unsigned long value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08lx", value);
  return text;
}

struct Search {
  const wchar_t* title;
  HWND found = nullptr;
};

// The program's application window, which gives it its task-bar entry, carries the main window's
// title but has no size: the window of a title is the one with a client area.
BOOL CALLBACK Match(HWND window, LPARAM context) {
  auto& search = *reinterpret_cast<Search*>(context);
  RECT client;
  if (TextOf(window) != search.title || !GetClientRect(window, &client) || client.right == 0)
    return TRUE;
  search.found = window;
  return FALSE;
}

HWND Find(const wchar_t* title) {
  Search search{title};
  EnumWindows(Match, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

int DescribeWindow(const wchar_t* title) {
  HWND window = Find(title);
  if (!window) return 1;
  RECT outer, client;
  GetWindowRect(window, &outer);
  GetClientRect(window, &client);
  POINT origin{0, 0};
  ClientToScreen(window, &origin);
  Print("outer " + Rect(outer.left, outer.top, outer.right - outer.left, outer.bottom - outer.top) +
        " client " + Rect(origin.x, origin.y, client.right, client.bottom) + " style " +
        Hex(GetWindowLongW(window, GWL_STYLE)) + " exstyle " +
        Hex(GetWindowLongW(window, GWL_EXSTYLE)) + " visible " +
        (IsWindowVisible(window) ? "1" : "0") + " owned " +
        (GetWindow(window, GW_OWNER) ? "1" : "0") + "\n");
  return 0;
}

int DescribeOwner(const wchar_t* title) {
  HWND window = Find(title);
  HWND owner = window ? GetWindow(window, GW_OWNER) : nullptr;
  if (!owner) return 1;
  RECT client;
  GetClientRect(owner, &client);
  Print("owner " + Hex(reinterpret_cast<uintptr_t>(owner)) + " " + std::to_string(client.right) +
        "x" + std::to_string(client.bottom) + " visible " + (IsWindowVisible(owner) ? "1" : "0") +
        "\n");
  return 0;
}

int DescribeFront() {
  HWND window = GetForegroundWindow();
  if (!window) return 1;
  RECT client;
  GetClientRect(window, &client);
  Print(std::to_string(client.right) + "x" + std::to_string(client.bottom) + " " +
        Utf8(TextOf(window)) + "\n");
  return 0;
}

BOOL CALLBACK PrintChild(HWND child, LPARAM) {
  Print("text " + Utf8(TextOf(child)) + "\n");
  return TRUE;
}

// A message box is a dialog of the class "#32770".
int DescribeBox() {
  HWND box = FindWindowW(L"#32770", nullptr);
  if (!box || !IsWindowVisible(box)) return 1;
  Print("title " + Utf8(TextOf(box)) + "\n");
  EnumChildWindows(box, PrintChild, 0);
  return 0;
}

int HoldSession() {
  HWND window = CreateWindowExW(0, L"STATIC", L"fw_wine_probe session", WS_POPUP, 0, 0, 1, 1,
                                nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  if (!window) return 1;
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
  return 0;
}

int Post(const std::wstring& who, const wchar_t* message, const wchar_t* wParam,
         const wchar_t* lParam) {
  const std::wstring ownerOf = L"owner:";
  const bool owner = who.starts_with(ownerOf);
  HWND window = Find((owner ? who.substr(ownerOf.size()) : who).c_str());
  if (window && owner) window = GetWindow(window, GW_OWNER);
  if (!window) return 1;
  auto number = [](const wchar_t* text) { return std::wcstoul(text, nullptr, 0); };
  return PostMessageW(window, number(message), number(wParam), number(lParam)) ? 0 : 1;
}

int DescribeLoop(const wchar_t* title) {
  HWND window = Find(title);
  if (!window) return 1;
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info)) return 1;
  Print(std::string("menu ") + (info.flags & (GUI_INMENUMODE | GUI_POPUPMENUMODE) ? "1" : "0") +
        " move " + (info.flags & GUI_INMOVESIZE ? "1" : "0") + "\n");
  return 0;
}

int DescribeColour(const wchar_t* index) {
  const COLORREF colour = GetSysColor(static_cast<int>(std::wcstoul(index, nullptr, 10)));
  Print(std::to_string(GetRValue(colour)) + " " + std::to_string(GetGValue(colour)) + " " +
        std::to_string(GetBValue(colour)) + "\n");
  return 0;
}

// The foreground is read both ways: Windows reports each change to a hook, and a poll every
// millisecond or two catches what a window system that reports none does.
class ForegroundLog {
 public:
  void Note(HWND window) {
    if (window == last_) return;
    last_ = window;
    RECT client{};
    if (window) GetClientRect(window, &client);
    Print("front " + std::to_string(GetTickCount64()) + " " + std::to_string(client.right) + "x" +
          std::to_string(client.bottom) + " " + (window ? Utf8(TextOf(window)) : "-") + "\n");
  }

 private:
  HWND last_ = reinterpret_cast<HWND>(-1);
};

// The hook procedure has no context of its own: the one log of the process.
ForegroundLog& TheForegroundLog() {
  static ForegroundLog log;
  return log;
}

void CALLBACK ForegroundChanged(HWINEVENTHOOK, DWORD, HWND window, LONG, LONG, DWORD, DWORD) {
  TheForegroundLog().Note(window);
}

int HoldOther() {
  HWND window =
      CreateWindowExW(0, L"STATIC", L"fw_wine_probe other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 600,
                      500, 300, 200, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  if (!window) return 1;
  SetForegroundWindow(window);
  SetWinEventHook(EVENT_SYSTEM_FOREGROUND, EVENT_SYSTEM_FOREGROUND, nullptr, ForegroundChanged, 0,
                  0, WINEVENT_OUTOFCONTEXT);
  for (;;) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 1, QS_ALLINPUT);
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (message.message == WM_QUIT) return 0;
      DispatchMessageW(&message);
    }
    TheForegroundLog().Note(GetForegroundWindow());
  }
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc == 3 && std::wcscmp(argv[1], L"window") == 0) return DescribeWindow(argv[2]);
  if (argc == 3 && std::wcscmp(argv[1], L"owner") == 0) return DescribeOwner(argv[2]);
  if (argc == 2 && std::wcscmp(argv[1], L"front") == 0) return DescribeFront();
  if (argc == 2 && std::wcscmp(argv[1], L"box") == 0) return DescribeBox();
  if (argc == 2 && std::wcscmp(argv[1], L"session") == 0) return HoldSession();
  if (argc == 2 && std::wcscmp(argv[1], L"other") == 0) return HoldOther();
  if (argc == 6 && std::wcscmp(argv[1], L"post") == 0)
    return Post(argv[2], argv[3], argv[4], argv[5]);
  if (argc == 3 && std::wcscmp(argv[1], L"loop") == 0) return DescribeLoop(argv[2]);
  if (argc == 3 && std::wcscmp(argv[1], L"colour") == 0) return DescribeColour(argv[2]);
  Print(
      "usage: fw_wine_probe window TITLE | owner TITLE | front | box | session | other |\n"
      "  post WHO MESSAGE WPARAM LPARAM | loop TITLE | colour INDEX\n");
  return 2;
}
