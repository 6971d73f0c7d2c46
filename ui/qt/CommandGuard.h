#pragma once

#include <functional>

#include <QString>

namespace gmvin {

class MessagePresenter;

// The one place where an error raised inside a command ends up: the command stops, the error's
// text is shown in the error box, and the program goes on.
class CommandGuard {
 public:
  // Runs `command`; an exception it throws is shown through `presenter` and goes no further.
  static void run(MessagePresenter& presenter, const std::function<void()>& command);

  // `text` with a full stop appended, unless it is empty or its last byte (in UTF-8) sorts at or
  // below "." (so ".", "!", ")", "," and a space keep their end; letters, digits and non-ASCII
  // characters get the full stop).
  static QString withFullStop(const QString& text);
};

}  // namespace gmvin
