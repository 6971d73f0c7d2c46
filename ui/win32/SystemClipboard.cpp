#include "SystemClipboard.h"

#include <cstring>

#include "PlatformError.h"
#include "WindowTexts.h"
#include "platform/WideText.h"
#include "platform/WindowsError.h"

namespace gmvin::SystemClipboard {
namespace {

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

// Movable global memory holding `size` bytes from `data`, as the clipboard takes it; frees it
// when it goes unless handed over.
class GlobalBlock {
 public:
  GlobalBlock(const void* data, std::size_t size) : memory_(GlobalAlloc(GMEM_MOVEABLE, size)) {
    if (memory_ == nullptr) throw PlatformError(platform::lastErrorText());
    void* target = GlobalLock(memory_);
    if (target == nullptr) {
      const std::string message = platform::lastErrorText();
      GlobalFree(memory_);
      throw PlatformError(message);
    }
    std::memcpy(target, data, size);
    GlobalUnlock(memory_);
  }
  ~GlobalBlock() {
    if (memory_ != nullptr) GlobalFree(memory_);
  }
  GlobalBlock(const GlobalBlock&) = delete;
  GlobalBlock& operator=(const GlobalBlock&) = delete;

  // Places the block on the open clipboard as `format`; the clipboard owns it from then on.
  void placeAs(UINT format) {
    if (SetClipboardData(format, memory_) == nullptr)
      throw PlatformError(platform::lastErrorText());
    memory_ = nullptr;
  }

 private:
  HGLOBAL memory_;
};

// `wide` in the system's ANSI code page, with its terminating NUL; a character that the code
// page lacks becomes the code page's default character.
std::string inAnsiCodePage(const std::wstring& wide) {
  const int size = WideCharToMultiByte(CP_ACP, 0, wide.c_str(), static_cast<int>(wide.size() + 1),
                                       nullptr, 0, nullptr, nullptr);
  if (size <= 0) throw PlatformError(platform::lastErrorText());
  std::string ansi(static_cast<std::size_t>(size), '\0');
  if (WideCharToMultiByte(CP_ACP, 0, wide.c_str(), static_cast<int>(wide.size() + 1), ansi.data(),
                          size, nullptr, nullptr) != size) {
    throw PlatformError(platform::lastErrorText());
  }
  return ansi;
}

}  // namespace

void setText(HWND owner, const std::string& utf8) {
  // Everything is made before the clipboard is opened, so that a failure here leaves the
  // clipboard as it was.
  const std::wstring wide = platform::toUtf16(utf8);
  GlobalBlock unicode(wide.c_str(), (wide.size() + 1) * sizeof(wchar_t));
  // CF_TEXT of its own: the text that Windows would make from CF_UNICODETEXT is in the code
  // page of the keyboard layout active at the time, not the system's.
  const std::string ansiText = inAnsiCodePage(wide);
  GlobalBlock ansi(ansiText.data(), ansiText.size());
  // The locale that CF_TEXT is in: the system's, whose ANSI code page it is.
  const LCID systemLocale = GetSystemDefaultLCID();
  GlobalBlock locale(&systemLocale, sizeof systemLocale);

  OpenClipboardScope clipboard(owner);
  if (!clipboard.isOpen()) throw PlatformError(std::string(form::kCannotOpenClipboard));
  if (!EmptyClipboard()) throw PlatformError(platform::lastErrorText());
  unicode.placeAs(CF_UNICODETEXT);
  ansi.placeAs(CF_TEXT);
  locale.placeAs(CF_LOCALE);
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
  std::string out = platform::toUtf8(std::wstring_view(wide, length));
  GlobalUnlock(data);
  return out;
}

}  // namespace gmvin::SystemClipboard
