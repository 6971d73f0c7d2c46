// windowprobe: looks at gmvin's window and the clipboard from inside Wine (or Windows) for the
// window test, which drives the window from outside with xdotool. Answers are UTF-8 on stdout.
//   windowprobe window           the main window and every control, one JSON object
//   windowprobe message-box MS   waits up to MS ms for a box titled "VER Adevudov", describes it
//                                as JSON and closes it with OK; exit 1 when none came
//   windowprobe clipboard        the clipboard's Unicode text, its bytes exactly (exit 3: none)
//   windowprobe hold-clipboard MS  holds the clipboard open for MS ms ("held" once it has it)
//   windowprobe tooltip          the text of the hint shown now, or nothing
//   windowprobe close            asks the main window to close
#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::string utf8(const std::wstring& wide) {
  if (wide.empty()) return {};
  const int size = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                       nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), out.data(), size,
                      nullptr, nullptr);
  return out;
}

std::string json(const std::wstring& wide) {
  std::string out = "\"";
  for (unsigned char c : utf8(wide)) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", c);
      out += escape;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

// The text of a window of another process: GetWindowText would answer only its caption, not
// the text of an edit control, so the window is asked.
std::wstring textOf(HWND window) {
  DWORD_PTR length = 0;
  SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 2000, &length);
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  DWORD_PTR copied = 0;
  SendMessageTimeoutW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()),
                      SMTO_ABORTIFHUNG, 2000, &copied);
  text.resize(static_cast<std::size_t>(copied));
  return text;
}

std::wstring classOf(HWND window) {
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  return name;
}

std::string rectJson(const RECT& r) {
  char text[96];
  std::snprintf(text, sizeof text, "[%ld, %ld, %ld, %ld]", static_cast<long>(r.left),
                static_cast<long>(r.top), static_cast<long>(r.right - r.left),
                static_cast<long>(r.bottom - r.top));
  return text;
}

HWND mainWindow() {
  return FindWindowW(L"TMainForm", L"Quendrax VIN Decoder");
}

int describeWindow() {
  HWND main = mainWindow();
  if (main == nullptr) return 1;
  RECT window{}, client{};
  GetWindowRect(main, &window);
  GetClientRect(main, &client);
  POINT origin{0, 0};
  ClientToScreen(main, &origin);
  const LONG style = GetWindowLongW(main, GWL_STYLE);
  GUITHREADINFO gui{};
  gui.cbSize = sizeof gui;
  GetGUIThreadInfo(GetWindowThreadProcessId(main, nullptr), &gui);
  std::string out = "{\"window\": " + rectJson(window) + ", \"client\": " + rectJson(client) +
                    ", \"origin\": [" + std::to_string(origin.x) + ", " + std::to_string(origin.y) +
                    "], \"thickFrame\": " + ((style & WS_THICKFRAME) ? "true" : "false") +
                    ", \"minimizeBox\": " + ((style & WS_MINIMIZEBOX) ? "true" : "false") +
                    ", \"maximizeBox\": " + ((style & WS_MAXIMIZEBOX) ? "true" : "false") +
                    ", \"maximized\": " + (IsZoomed(main) ? "true" : "false") +
                    ", \"caption\": " + json(textOf(main)) + ", \"focus\": " +
                    std::to_string(gui.hwndFocus ? GetDlgCtrlID(gui.hwndFocus) : -1) +
                    ", \"controls\": [";
  bool first = true;
  for (HWND child = GetWindow(main, GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    RECT r{};
    GetWindowRect(child, &r);
    MapWindowPoints(nullptr, main, reinterpret_cast<POINT*>(&r), 2);
    LOGFONTW font{};
    HFONT handle = reinterpret_cast<HFONT>(SendMessageW(child, WM_GETFONT, 0, 0));
    if (handle != nullptr) GetObjectW(handle, sizeof font, &font);
    out += std::string(first ? "" : ", ") + "{\"id\": " + std::to_string(GetDlgCtrlID(child)) +
           ", \"class\": " + json(classOf(child)) + ", \"box\": " + rectJson(r) +
           ", \"text\": " + json(textOf(child)) +
           ", \"enabled\": " + (IsWindowEnabled(child) ? "true" : "false") + ", \"style\": " +
           std::to_string(static_cast<unsigned long>(GetWindowLongW(child, GWL_STYLE))) +
           ", \"exStyle\": " +
           std::to_string(static_cast<unsigned long>(GetWindowLongW(child, GWL_EXSTYLE))) +
           ", \"face\": " + json(font.lfFaceName) +
           ", \"height\": " + std::to_string(font.lfHeight) +
           ", \"weight\": " + std::to_string(font.lfWeight) +
           ", \"charset\": " + std::to_string(font.lfCharSet) + "}";
    first = false;
  }
  out += "]}\n";
  std::fwrite(out.data(), 1, out.size(), stdout);
  return 0;
}

struct Box {
  HWND window = nullptr;
};

BOOL CALLBACK findBox(HWND window, LPARAM found) {
  if (classOf(window) == L"#32770" && textOf(window) == L"VER Adevudov" &&
      IsWindowVisible(window)) {
    reinterpret_cast<Box*>(found)->window = window;
    return FALSE;
  }
  return TRUE;
}

int describeMessageBox(int waitMs) {
  Box box;
  for (int waited = 0; box.window == nullptr && waited <= waitMs; waited += 50) {
    EnumWindows(findBox, reinterpret_cast<LPARAM>(&box));
    if (box.window == nullptr) Sleep(50);
  }
  if (box.window == nullptr) return 1;
  Sleep(200);  // placed and painted
  RECT rect{}, area{};
  GetWindowRect(box.window, &rect);
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
  std::wstring text;
  bool icon = false;
  std::vector<std::wstring> buttons;
  for (HWND child = GetWindow(box.window, GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    const std::wstring kind = classOf(child);
    const LONG style = GetWindowLongW(child, GWL_STYLE);
    if (kind == L"Static" || kind == L"STATIC") {
      if ((style & SS_TYPEMASK) == SS_ICON) {
        icon = icon || (IsWindowVisible(child) && SendMessageW(child, STM_GETICON, 0, 0) != 0);
      } else if (GetDlgCtrlID(child) == 0xFFFF) {
        text = textOf(child);
      }
    } else if (kind == L"Button" || kind == L"BUTTON") {
      if (IsWindowVisible(child)) buttons.push_back(textOf(child));
    }
  }
  HWND owner = GetWindow(box.window, GW_OWNER);
  std::string out = "{\"text\": " + json(text) + ", \"icon\": " + (icon ? "true" : "false") +
                    ", \"box\": " + rectJson(rect) + ", \"workArea\": " + rectJson(area) +
                    ", \"owner\": " + json(owner ? textOf(owner) : L"") + ", \"buttons\": [";
  for (std::size_t i = 0; i < buttons.size(); ++i)
    out += (i ? ", " : "") + json(buttons[i]);
  out += "]}\n";
  std::fwrite(out.data(), 1, out.size(), stdout);
  std::fflush(stdout);
  PostMessageW(box.window, WM_COMMAND, IDOK, 0);
  return 0;
}

BOOL CALLBACK findShownTooltip(HWND window, LPARAM found) {
  if (classOf(window) == L"tooltips_class32" && IsWindowVisible(window)) {
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
  }
  return TRUE;
}

int printTooltip() {
  HWND shown = nullptr;
  EnumWindows(findShownTooltip, reinterpret_cast<LPARAM>(&shown));
  if (shown == nullptr) return 1;
  const std::string text = utf8(textOf(shown));
  std::fwrite(text.data(), 1, text.size(), stdout);
  return 0;
}

int printClipboard() {
  for (int attempt = 0; !OpenClipboard(nullptr); ++attempt) {
    if (attempt == 40) return 2;
    Sleep(50);
  }
  int status = 3;
  if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    const auto* wide = static_cast<const wchar_t*>(GlobalLock(data));
    const std::string bytes = utf8(wide);
    GlobalUnlock(data);
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
    status = 0;
  }
  CloseClipboard();
  return status;
}

int holdClipboard(int ms) {
  if (!OpenClipboard(nullptr)) return 2;
  std::puts("held");
  std::fflush(stdout);
  Sleep(static_cast<DWORD>(ms));
  CloseClipboard();
  return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
  _setmode(_fileno(stdout), _O_BINARY);
  const std::string command = argc > 1 ? argv[1] : "";
  const int ms = argc > 2 ? std::atoi(argv[2]) : 0;
  if (command == "window") return describeWindow();
  if (command == "message-box") return describeMessageBox(ms);
  if (command == "clipboard") return printClipboard();
  if (command == "hold-clipboard") return holdClipboard(ms);
  if (command == "tooltip") return printTooltip();
  if (command == "close") return mainWindow() && PostMessageW(mainWindow(), WM_CLOSE, 0, 0) ? 0 : 1;
  std::fputs(
      "usage: windowprobe window | message-box MS | clipboard | hold-clipboard MS | tooltip | "
      "close\n",
      stderr);
  return 2;
}
