#include "TMainForm.h"

#include "ClipboardRecord.h"
#include "KeyRouting.h"
#include "MessageBoxes.h"
#include "PlatformError.h"
#include "SystemClipboard.h"
#include "VinEdit.h"
#include "WindowText.h"
#include "platform/WideText.h"
#include "platform/WindowsError.h"

namespace gmvin {
namespace {

constexpr wchar_t kWindowClass[] = L"TMainForm";
// A fixed border that cannot be dragged, with the system menu, minimise and maximise.
constexpr DWORD kWindowStyle =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_CLIPCHILDREN;

// The controls the window itself works with, by the names the layout gives them.
constexpr std::string_view kVinField = form::control("EditVIN");
constexpr std::string_view kEnterButton = form::control("ButInput");
constexpr std::string_view kTestButton = form::control("Button2");
constexpr std::string_view kClipButton = form::control("ButClip");

bool isHeld(int key) {
  return (GetKeyState(key) & 0x8000) != 0;
}

bool noModifierHeld() {
  return !isHeld(VK_SHIFT) && !isHeld(VK_CONTROL) && !isHeld(VK_MENU);
}

// Registers the window class once for the process; a class already there is the same one.
void registerWindowClass(HINSTANCE instance, WNDPROC proc) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = proc;
  windowClass.hInstance = instance;
  windowClass.hIcon = LoadIconW(instance, L"MAINICON");
  windowClass.hIconSm = static_cast<HICON>(
      LoadImageW(instance, L"MAINICON", IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                 GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR));
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  windowClass.lpszClassName = kWindowClass;
  if (RegisterClassExW(&windowClass) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
    throw PlatformError(platform::lastErrorText());
  }
}

// The system's clipboard, written for the window `owner` once it is made.
class WindowClipboard : public Clipboard {
 public:
  explicit WindowClipboard(const HWND& owner) : owner_(owner) {}
  void setText(const std::string& utf8) override { SystemClipboard::setText(owner_, utf8); }

 private:
  const HWND& owner_;
};

// The program's boxes over the window `owner`.
class WindowBoxes : public MessagePresenter {
 public:
  explicit WindowBoxes(const HWND& owner) : owner_(owner) {}
  void message(const std::string& utf8) override { MessageBoxes::message(owner_, utf8); }
  void error(const std::string& utf8) override { MessageBoxes::error(owner_, utf8); }

 private:
  const HWND& owner_;
};

}  // namespace

TMainForm::TMainForm(HINSTANCE instance) : TMainForm(instance, Services{}) {}

TMainForm::TMainForm(HINSTANCE instance, Services services, std::function<void()> closed)
    : instance_(instance),
      services_(std::move(services)),
      enter_(services_.executablePath),
      closed_(std::move(closed)) {
  if (services_.clipboard == nullptr) {
    ownClipboard_ = std::make_unique<WindowClipboard>(window_);
    services_.clipboard = ownClipboard_.get();
  }
  if (services_.presenter == nullptr) {
    ownPresenter_ = std::make_unique<WindowBoxes>(window_);
    services_.presenter = ownPresenter_.get();
  }
  commands_ = std::make_unique<WindowCommands>(
      enter_, *this,
      WindowCommands::Controls{
          [this](std::string_view vin) { VinEdit::setText(control(kVinField), vin); },
          [this] { SetFocus(control(kEnterButton)); }, [this] { return clipboardRecord(); }},
      *services_.clipboard, *services_.presenter);
  faceBrush_ = GetSysColorBrush(COLOR_BTNFACE);

  // The scaling rule: the window font follows the screen's resolution, and the layout follows
  // the character height that font then has.
  // Without a screen to ask, the layout as designed.
  HDC screen = GetDC(nullptr);
  const int pixelsPerInch = screen != nullptr ? GetDeviceCaps(screen, LOGPIXELSY) : 0;
  const int windowFontHeight = LayoutScale::fontHeightFor(pixelsPerInch);
  HFONT windowFont = fonts_.get(platform::toUtf16(form::kWindow.fontFamily), windowFontHeight,
                                form::kWindow.bold, ANSI_CHARSET);
  TEXTMETRICW metrics{};
  if (screen != nullptr) {
    HGDIOBJ previous = SelectObject(screen, windowFont);
    if (previous == nullptr || previous == HGDI_ERROR || !GetTextMetricsW(screen, &metrics))
      metrics = {};
    if (previous != nullptr && previous != HGDI_ERROR) SelectObject(screen, previous);
    ReleaseDC(nullptr, screen);
  }
  scale_ = LayoutScale(metrics.tmHeight - metrics.tmInternalLeading);

  registerWindowClass(instance, &TMainForm::windowProc);
  // The designed client area, scaled; the window around it at the designed position.
  RECT rect{0, 0, scale_(form::kWindow.box.width), scale_(form::kWindow.box.height)};
  AdjustWindowRectEx(&rect, kWindowStyle, FALSE, 0);
  const std::wstring caption = platform::toUtf16(form::kWindow.caption);
  if (CreateWindowExW(0, kWindowClass, caption.c_str(), kWindowStyle, form::kWindow.box.left,
                      form::kWindow.box.top, rect.right - rect.left, rect.bottom - rect.top,
                      nullptr, nullptr, instance, this) == nullptr) {
    throw PlatformError(platform::lastErrorText());
  }
  try {
    controls_ = FormBuilder(instance, window_, scale_, windowFontHeight, fonts_).build();
  } catch (...) {
    DestroyWindow(window_);
    throw;
  }
  for (const auto& [name, control] : controls_.byName) {
    if (componentOf(control)->kind == form::Kind::kMemo) memos_.emplace(name, MemoField(control));
  }
}

TMainForm::~TMainForm() {
  // The controls go before the fonts they draw with (fonts_ is destroyed after this).
  if (window_ != nullptr && IsWindow(window_)) DestroyWindow(window_);
}

void TMainForm::show(int showCommand) {
  ShowWindow(window_, showCommand);
  UpdateWindow(window_);
  focusVinField();
  lastFocus_ = control(kVinField);  // also once the window is first activated
}

HWND TMainForm::control(std::string_view name) const {
  const auto found = controls_.byName.find(name);
  return found == controls_.byName.end() ? nullptr : found->second;
}

const form::Component* TMainForm::componentOf(HWND control) const {
  const auto found = controls_.byHandle.find(control);
  return found == controls_.byHandle.end() ? nullptr : found->second;
}

bool TMainForm::preTranslate(const MSG& message) {
  if (message.message != WM_KEYDOWN) return false;
  HWND focus = GetFocus();
  if (focus == nullptr || GetParent(focus) != window_) return false;
  const form::Component* focused = componentOf(focus);
  if (focused == nullptr) return false;

  if (message.wParam == VK_RETURN) {
    if (form::returnPressesDefault(focused->name)) {
      // Only a plain Return presses the default button; with Shift, Ctrl or Alt nothing happens.
      if (noModifierHeld()) {
        for (const auto& [control, c] : controls_.byHandle) {
          if (c->defaultButton) clickButton(control);
        }
      }
      return true;
    }
    if (focused->kind == form::Kind::kButton) {
      if (noModifierHeld()) clickButton(focus);
      return true;
    }
    return false;  // the other memos keep Return (they are read-only: nothing changes)
  }
  if (message.wParam == VK_TAB && !isHeld(VK_CONTROL) && !isHeld(VK_MENU)) {
    HWND next = GetNextDlgTabItem(window_, focus, isHeld(VK_SHIFT));
    if (next != nullptr) {
      SetFocus(next);
      // Entered by the keyboard: an edit control's whole text is selected.
      const form::Component* c = componentOf(next);
      if (c != nullptr && (c->kind == form::Kind::kEdit || c->kind == form::Kind::kMemo)) {
        SendMessageW(next, EM_SETSEL, 0, -1);
      }
    }
    return true;
  }
  return false;
}

void TMainForm::rememberFocus() {
  HWND focus = GetFocus();
  if (focus != nullptr && componentOf(focus) != nullptr) lastFocus_ = focus;
}

void TMainForm::restoreFocus() {
  // A control that can no longer take the focus leaves it to the VIN field.
  if (lastFocus_ != nullptr && IsWindowEnabled(lastFocus_) && IsWindowVisible(lastFocus_)) {
    SetFocus(lastFocus_);
  } else {
    focusVinField();
  }
}

void TMainForm::clickButton(HWND button) {
  if (!IsWindowEnabled(button)) return;
  SendMessageW(window_, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(button), BN_CLICKED),
               reinterpret_cast<LPARAM>(button));
}

std::string TMainForm::vinText() const {
  return VinEdit::text(control(kVinField));
}

void TMainForm::focusVinField() {
  VinEdit::focus(control(kVinField));
}

void TMainForm::setFieldText(std::string_view field, const std::string& text) {
  if (const auto memo = memos_.find(field); memo != memos_.end()) {
    memo->second.setStoredText(text);
  } else if (HWND label = control(field)) {
    SetWindowTextW(label, platform::toUtf16(text).c_str());
  }
}

void TMainForm::setCaption(std::string_view caption, const std::string& text) {
  HWND label = control(caption);
  if (label == nullptr) return;
  const std::wstring wide = platform::toUtf16(text);
  // The label takes its new size before its new text, and is then drawn whole: a static
  // control paints its text as it is set, at the size it then has, and a grown window gets
  // only its added strip painted, so the text would stand half drawn.
  fitToText(label, wide);
  SetWindowTextW(label, wide.c_str());
  InvalidateRect(label, nullptr, TRUE);
}

void TMainForm::fitToText(HWND label, const std::wstring& text) {
  // The caption label grows or shrinks to its text: a line per LF, "&" markers taking no room.
  HDC dc = GetDC(label);
  if (dc == nullptr) return;  // keeps its size; the text is set all the same
  HGDIOBJ previous =
      SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(label, WM_GETFONT, 0, 0)));
  RECT needed{0, 0, 0, 0};
  // Without its font selected the label keeps its size: measured in another it would not fit.
  const int height = previous != nullptr && previous != HGDI_ERROR
                         ? DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &needed,
                                     DT_CALCRECT | DT_LEFT)
                         : 0;
  if (previous != nullptr && previous != HGDI_ERROR) SelectObject(dc, previous);
  ReleaseDC(label, dc);
  if (height == 0) return;
  // SWP_NOCOPYBITS: none of the old picture is kept; what the label leaves is the window's to
  // draw again.
  SetWindowPos(label, nullptr, 0, 0, needed.right, needed.bottom,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOCOPYBITS);
}

void TMainForm::enableClipButton() {
  EnableWindow(control(kClipButton), TRUE);
}

void TMainForm::showMessage(const std::string& text) {
  services_.presenter->message(text);
}

std::string TMainForm::textOf(std::string_view name) const {
  if (const auto memo = memos_.find(name); memo != memos_.end()) return memo->second.storedText();
  HWND target = control(name);
  return target != nullptr ? platform::toUtf8(WindowText::of(target)) : std::string();
}

std::string TMainForm::clipboardRecord() const {
  return ClipboardRecord::build([this](std::string_view name) { return textOf(name); });
}

void TMainForm::ButInputClick() {
  commands_->enter();
}

void TMainForm::Button2Click() {
  commands_->test();
}

void TMainForm::ButClipClick() {
  commands_->toClipboard();
}

LRESULT CALLBACK TMainForm::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* self = static_cast<TMainForm*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    self->window_ = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<TMainForm*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (self == nullptr) return DefWindowProcW(window, message, wParam, lParam);
  return self->handleMessage(message, wParam, lParam);
}

LRESULT TMainForm::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      if (HIWORD(wParam) == BN_CLICKED) {
        const form::Component* c = componentOf(reinterpret_cast<HWND>(lParam));
        if (c == nullptr) break;
        if (c->name == kEnterButton) ButInputClick();
        if (c->name == kTestButton) Button2Click();
        if (c->name == kClipButton) ButClipClick();
        return 0;
      }
      break;
    case WM_CTLCOLORSTATIC: {
      // Labels, frames and the read-only memos on the button face.
      HDC dc = reinterpret_cast<HDC>(wParam);
      SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
      SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
      return reinterpret_cast<LRESULT>(faceBrush_);
    }
    case WM_ACTIVATE:
      // A plain window does not keep its focus while another window (a message box, another
      // program) is active: it is noted as the activation goes and given back as it returns.
      if (LOWORD(wParam) == WA_INACTIVE) {
        rememberFocus();
      } else if (HIWORD(wParam) == 0) {  // not activated while minimised
        restoreFocus();
        return 0;
      }
      break;
    case WM_SYSCOMMAND:
      // Minimising takes the focus away before the window is deactivated.
      if ((wParam & 0xFFF0) == SC_MINIMIZE) rememberFocus();
      break;
    case WM_SETFOCUS:
      // Restored from minimised, the window itself gets the focus: it goes on to the control.
      restoreFocus();
      return 0;
    case WM_CLOSE:
      DestroyWindow(window_);
      return 0;
    case WM_DESTROY:
      // The window's owner ends the message loop, if it runs one: a window that a test
      // destroys leaves no quit message behind.
      if (closed_) closed_();
      return 0;
    default:
      break;
  }
  return DefWindowProcW(window_, message, wParam, lParam);
}

}  // namespace gmvin
