#include "VinEdit.h"

#include <imm.h>

#include <algorithm>

#include "Subclass.h"
#include "SystemClipboard.h"
#include "VinText.h"
#include "WindowText.h"
#include "platform/WideText.h"

namespace gmvin::VinEdit {
namespace {

// `text` with each character as the VIN input rule takes it.
std::wstring entered(std::wstring text) {
  std::transform(text.begin(), text.end(), text.begin(), VinText::entered<wchar_t>);
  return text;
}

// Characters below 0x20 are editing keys (Backspace, Ctrl+C, ...), which the control handles;
// every other character goes in as the VIN input rule takes it (a full-width letter as its ASCII
// letter), and must be one a VIN's text may hold then.
LRESULT CALLBACK fieldProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CHAR:
      if (wParam >= 0x20) {
        const auto c = VinText::entered(static_cast<wchar_t>(wParam));
        if (!VinText::isPrintableAscii(c)) {
          MessageBeep(MB_OK);
          return 0;
        }
        wParam = static_cast<WPARAM>(c);
      }
      break;
    case WM_PASTE: {
      const std::string pasted = VinText::clean(SystemClipboard::text(edit));
      if (!VinText::isPrintableAscii(pasted)) {
        MessageBeep(MB_OK);
        return 0;
      }
      const std::wstring wide = platform::toUtf16(VinText::withoutScanMark(pasted));
      SendMessageW(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(wide.c_str()));
      return 0;
    }
    default:
      break;
  }
  return Subclass::callOriginal(edit, message, wParam, lParam);
}

}  // namespace

void attach(HWND edit, int maxLength) {
  SendMessageW(edit, EM_LIMITTEXT, static_cast<WPARAM>(maxLength), 0);
  ImmAssociateContextEx(edit, nullptr, 0);  // no input method
  Subclass::install(edit, fieldProc);
}

void setText(HWND edit, std::string_view utf8) {
  SetWindowTextW(edit, entered(platform::toUtf16(utf8)).c_str());
}

std::string text(HWND edit) {
  return platform::toUtf8(WindowText::of(edit));
}

void focus(HWND edit) {
  SetFocus(edit);
  SendMessageW(edit, EM_SETSEL, 0, -1);
}

}  // namespace gmvin::VinEdit
