#include "FormBuilder.h"

#include <commctrl.h>

#include <algorithm>
#include <vector>

#include "HintTiming.h"
#include "KeyRouting.h"
#include "MemoField.h"
#include "PlatformError.h"
#include "VinEdit.h"
#include "platform/WideText.h"
#include "platform/WindowsError.h"

namespace gmvin {
namespace {

// The memo with the extra border inside its sunken edge.
constexpr std::string_view kBorderedMemo = form::control("Label_7C");

// The stacking group of a component, lowest last: the tab order's controls, labels, frames.
int stackRank(const form::Component& c) {
  if (c.tabOrder >= 0) return c.tabOrder;
  return c.kind == form::Kind::kBevel ? 2000 : 1000;
}

}  // namespace

FormBuilder::Controls FormBuilder::build() {
  Controls controls;
  for (std::size_t i = 0; i < form::kComponents.size(); ++i) {
    const form::Component& c = form::kComponents[i];
    HWND control = create(c, form::kFirstControlId + static_cast<int>(i));
    controls.byName.emplace(std::string(c.name), control);
    controls.byHandle.emplace(control, &c);
  }
  stack(controls);
  createHints(controls);
  return controls;
}

HWND FormBuilder::create(const form::Component& c, int id) {
  const wchar_t* windowClass = L"STATIC";
  DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
  DWORD exStyle = 0;
  switch (c.kind) {
    case form::Kind::kLabel:
      style |= (c.alignment & form::kAlignHCenter) ? SS_CENTER : SS_LEFT;
      if (c.alignment & form::kAlignVCenter) style |= SS_CENTERIMAGE;
      break;
    case form::Kind::kValueLabel:
      style |= SS_LEFTNOWORDWRAP;  // one line, cut off at the box's edge
      break;
    case form::Kind::kBevel:
      style |= SS_SUNKEN;
      break;
    case form::Kind::kEdit:
      windowClass = L"EDIT";
      style |= VinEdit::kStyle;
      exStyle = WS_EX_CLIENTEDGE;
      break;
    case form::Kind::kMemo:
      windowClass = L"EDIT";
      style |= MemoField::style(!form::returnPressesDefault(c.name));
      exStyle = WS_EX_CLIENTEDGE;
      break;
    case form::Kind::kButton:
      windowClass = L"BUTTON";
      style |= c.defaultButton ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
      break;
  }
  if (c.tabOrder >= 0) style |= WS_TABSTOP;
  if (!c.enabled) style |= WS_DISABLED;
  const std::wstring text = platform::toUtf16(c.text);
  HWND control =
      CreateWindowExW(exStyle, windowClass, text.c_str(), style, scale_(c.box.left),
                      scale_(c.box.top), scale_(c.box.width), scale_(c.box.height), window_,
                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance_, nullptr);
  if (control == nullptr) throw PlatformError(platform::lastErrorText());
  SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(fontFor(c)), FALSE);
  if (c.kind == form::Kind::kEdit) VinEdit::attach(control, c.maxLength);
  if (c.name == kBorderedMemo) MemoField(control).setInnerBorder();
  return control;
}

HFONT FormBuilder::fontFor(const form::Component& c) {
  const bool windowFont = c.fontFamily == form::kWindow.fontFamily &&
                          c.pixelSize == form::kWindow.pixelSize && c.bold == form::kWindow.bold;
  const std::wstring family = platform::toUtf16(c.fontFamily);
  const int height = windowFont ? windowFontHeight_ : scale_(c.pixelSize);
  // The window font is ANSI as laid out; other faces take the character set they have.
  const BYTE charset = windowFont ? ANSI_CHARSET : DEFAULT_CHARSET;
  // The result fields show the table's descriptions, which are Japanese.
  const bool resultField = c.kind == form::Kind::kValueLabel || c.kind == form::Kind::kMemo;
  return resultField ? fonts_.forJapanese(family, height, c.bold, charset)
                     : fonts_.get(family, height, c.bold, charset);
}

void FormBuilder::stack(const Controls& controls) {
  // In the table's order, so that controls of one group keep the order the layout gives them.
  std::vector<const form::Component*> order;
  for (const form::Component& c : form::kComponents)
    order.push_back(&c);
  std::stable_sort(order.begin(), order.end(),
                   [](const auto* a, const auto* b) { return stackRank(*a) < stackRank(*b); });
  for (const form::Component* c : order) {
    SetWindowPos(controls.byName.find(c->name)->second, HWND_BOTTOM, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
}

void FormBuilder::createHints(const Controls& controls) {
  HWND tooltip =
      CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                      WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT, CW_USEDEFAULT,
                      CW_USEDEFAULT, CW_USEDEFAULT, window_, nullptr, instance_, nullptr);
  if (tooltip == nullptr) throw PlatformError(platform::lastErrorText());
  SendMessageW(tooltip, TTM_SETDELAYTIME, TTDT_INITIAL, form::kHintDelayMs);
  SendMessageW(tooltip, TTM_SETDELAYTIME, TTDT_AUTOPOP, form::kHintShownMs);
  SendMessageW(tooltip, TTM_SETMAXTIPWIDTH, 0, 600);
  for (const form::Component& c : form::kComponents) {
    if (c.hint.empty()) continue;
    HWND button = controls.byName.find(c.name)->second;
    std::wstring hint = platform::toUtf16(c.hint);
    // The button itself, while it is enabled.
    TOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = window_;
    tool.uId = reinterpret_cast<UINT_PTR>(button);
    tool.lpszText = hint.data();
    SendMessageW(tooltip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    // Its box on the window, which receives the mouse while the button is disabled.
    TOOLINFOW box{};
    box.cbSize = sizeof box;
    box.uFlags = TTF_SUBCLASS;
    box.hwnd = window_;
    box.uId = static_cast<UINT_PTR>(GetDlgCtrlID(button));
    GetWindowRect(button, &box.rect);
    MapWindowPoints(nullptr, window_, reinterpret_cast<POINT*>(&box.rect), 2);
    box.lpszText = hint.data();
    SendMessageW(tooltip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&box));
  }
}

}  // namespace gmvin
