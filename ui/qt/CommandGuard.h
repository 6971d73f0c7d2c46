#pragma once

#include <functional>

namespace gmvin {

class MessagePresenter;

// The one place where an error raised inside a command ends up: the command stops, the error's
// text is shown in the error box with its full stop, and the program goes on.
namespace CommandGuard {

// Runs `command`; an exception it throws is shown through `presenter` and goes no further.
void run(MessagePresenter& presenter, const std::function<void()>& command);

}  // namespace CommandGuard
}  // namespace gmvin
