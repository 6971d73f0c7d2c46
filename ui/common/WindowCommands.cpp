#include "WindowCommands.h"

#include "CommandGuard.h"
#include "TestCommand.h"

namespace gmvin {

void WindowCommands::guarded(const std::function<void()>& command) {
  CommandGuard::run(command, [this](const std::string& text) { presenter_.error(text); });
}

void WindowCommands::enter() {
  guarded([this] { enter_.run(window_); });
}

void WindowCommands::test() {
  guarded([this] {
    TestCommand::run(controls_.setVinText, controls_.focusEnterButton, enter_, window_);
  });
}

void WindowCommands::toClipboard() {
  guarded([this] { clipboard_.setText(controls_.record()); });
}

}  // namespace gmvin
