#include "SystemClipboard.h"

#include <cstring>

#include "PlatformError.h"
#include "WideText.h"
#include "WindowTexts.h"

namespace gmvin::SystemClipboard {
namespace {

// The system's text for the last error, in UTF-8, without the line end it comes with.
std::string lastErrorText() {
  wchar_t* buffer = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, GetLastError(), 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  std::wstring text(buffer != nullptr ? buffer : L"", length);
  if (buffer != nullptr) LocalFree(buffer);
  while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n' || text.back() == L' '))
    text.pop_back();
  return WideText::toUtf8(text);
}

// Holds the clipboard open for its lifetime.
class OpenClipboardScope {
 public:
  explicit OpenClipboardScope(HWND owner) : open_(OpenClipboard(owner) != 0) {}
  ~OpenClipboardScope() {
    if (open_) CloseClipboard();
  }
  OpenClipboardScope(const OpenClipboardScope&) = delete;
  OpenClipboardScope& operator=(const OpenClipboardScope&) = delete;
  bool isOpen() const { return open_; }

 private:
  bool open_;
};

}  // namespace

void setText(HWND owner, const std::string& utf8) {
  const std::wstring wide = WideText::fromUtf8(utf8);
  const std::size_t bytes = (wide.size() + 1) * sizeof(wchar_t);
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
  if (memory == nullptr) throw PlatformError(lastErrorText());
  void* target = GlobalLock(memory);
  std::memcpy(target, wide.c_str(), bytes);
  GlobalUnlock(memory);

  OpenClipboardScope clipboard(owner);
  if (!clipboard.isOpen()) {
    GlobalFree(memory);
    throw PlatformError(std::string(form::kCannotOpenClipboard));
  }
  EmptyClipboard();
  if (SetClipboardData(CF_UNICODETEXT, memory) == nullptr) {
    const std::string message = lastErrorText();
    GlobalFree(memory);
    throw PlatformError(message);
  }
  // The clipboard owns the memory now.
}

std::string text(HWND owner) {
  OpenClipboardScope clipboard(owner);
  if (!clipboard.isOpen()) return {};
  HANDLE data = GetClipboardData(CF_UNICODETEXT);
  if (data == nullptr) return {};
  const auto* wide = static_cast<const wchar_t*>(GlobalLock(data));
  if (wide == nullptr) return {};
  const std::size_t limit = GlobalSize(data) / sizeof(wchar_t);
  std::size_t length = 0;
  while (length < limit && wide[length] != L'\0')
    ++length;
  std::string out = WideText::toUtf8(std::wstring_view(wide, length));
  GlobalUnlock(data);
  return out;
}

}  // namespace gmvin::SystemClipboard
