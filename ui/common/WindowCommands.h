#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "Clipboard.h"
#include "EnterSequence.h"
#include "MessagePresenter.h"
#include "VinWindow.h"

namespace gmvin {

// The window's three commands, for every front end: "Enter" (ButInputClick), "Test"
// (Button2Click) and "ToClipBoard" (ButClipClick), each run under the error box's rule
// (CommandGuard): an error a command raises is shown with `presenter.error` and goes no further.
// A front end gives them its window, the few things they do to its controls, its clipboard and
// its boxes; all must outlive the commands.
class WindowCommands {
 public:
  // What the commands do to the window's controls.
  struct Controls {
    std::function<void(std::string_view utf8)> setVinText;  // the VIN field's text
    std::function<void()> focusEnterButton;
    std::function<std::string()> record;  // the clipboard record as the window stands
  };

  WindowCommands(const EnterSequence& enter, VinWindow& window, Controls controls,
                 Clipboard& clipboard, MessagePresenter& presenter)
      : enter_(enter),
        window_(window),
        controls_(std::move(controls)),
        clipboard_(clipboard),
        presenter_(presenter) {}

  // The Enter sequence on the window.
  void enter();

  // The sample VIN into the VIN field, the focus to "Enter", then the Enter sequence
  // (TestCommand).
  void test();

  // The record onto the clipboard, built whole and placed once, so that no partial record ever
  // reaches the clipboard (or a clipboard history).
  void toClipboard();

 private:
  void guarded(const std::function<void()>& command);

  const EnterSequence& enter_;
  VinWindow& window_;
  const Controls controls_;
  Clipboard& clipboard_;
  MessagePresenter& presenter_;
};

}  // namespace gmvin
