#pragma once

#include <windows.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "Clipboard.h"
#include "EnterSequence.h"
#include "FormBuilder.h"
#include "FormLayout.h"
#include "LayoutFonts.h"
#include "LayoutScale.h"
#include "MemoField.h"
#include "MessagePresenter.h"
#include "VinWindow.h"
#include "WindowCommands.h"

namespace gmvin {

// The program's one window on Windows: the components of the layout table (form::kComponents)
// as Win32 controls at their boxes, scaled for the screen (LayoutScale, FormBuilder); "Enter",
// "Test" and "ToClipBoard"; the VinWindow that the VIN logic works through.
class TMainForm : public VinWindow {
 public:
  // What the window uses from outside, as the Qt window's; anything left empty gets the real
  // one (the running program's path, the system's clipboard, the program's boxes).
  struct Services {
    EnterSequence::PathSource executablePath;  // the table is looked for beside this
    Clipboard* clipboard = nullptr;
    MessagePresenter* presenter = nullptr;
  };

  // `closed` is called once the window has been closed and destroyed (the program's entry ends
  // its message loop then). Throws PlatformError when the system refuses to make the window.
  explicit TMainForm(HINSTANCE instance);
  TMainForm(HINSTANCE instance, Services services, std::function<void()> closed = {});
  ~TMainForm() override;
  TMainForm(const TMainForm&) = delete;
  TMainForm& operator=(const TMainForm&) = delete;

  HWND handle() const { return window_; }

  // The control named `name` in the layout table; nullptr for another name.
  HWND control(std::string_view name) const;

  // Shows the window with the focus in the VIN field.
  void show(int showCommand);

  // The keys the window routes itself before a message is dispatched: Return (to the default
  // button from the controls that pass it on, form::returnPressesDefault, when no Shift, Ctrl or
  // Alt is held; to a focused button) and Tab (through the tab order). True when `message` was
  // used up.
  bool preTranslate(const MSG& message);

  // VinWindow
  std::string vinText() const override;
  void focusVinField() override;
  void setFieldText(std::string_view field, const std::string& text) override;
  void setCaption(std::string_view caption, const std::string& text) override;
  void enableClipButton() override;
  void showMessage(const std::string& text) override;

  // The sixteen-line record of the window as it stands, as "ToClipBoard" copies it.
  std::string clipboardRecord() const;

  void ButInputClick();  // "Enter": the Enter sequence
  void Button2Click();   // "Test": the sample VIN, then the Enter sequence
  void ButClipClick();   // "ToClipBoard": the record onto the clipboard

 private:
  static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam);

  const form::Component* componentOf(HWND control) const;
  std::string textOf(std::string_view name) const;
  // Sizes a caption label to `text`, which it is about to show.
  void fitToText(HWND label, const std::wstring& text);
  void clickButton(HWND button);
  // Notes the control that has the focus, as the window loses the activation; gives the focus
  // back to it as the window gets the activation again.
  void rememberFocus();
  void restoreFocus();

  HINSTANCE instance_;
  Services services_;
  std::unique_ptr<Clipboard> ownClipboard_;
  std::unique_ptr<MessagePresenter> ownPresenter_;
  EnterSequence enter_;
  std::unique_ptr<WindowCommands> commands_;
  std::function<void()> closed_;
  HWND window_ = nullptr;
  HWND lastFocus_ = nullptr;  // the control that had the focus when the window last lost it
  HBRUSH faceBrush_ = nullptr;
  LayoutScale scale_{LayoutScale::kDesignedTextHeight};
  LayoutFonts fonts_;  // the controls' fonts; the destructor destroys the controls first
  FormBuilder::Controls controls_;
  std::map<std::string, MemoField, std::less<>> memos_;
};

}  // namespace gmvin
