#pragma once

#include <QString>

namespace gmvin {

// Shows the program's boxes. Both calls are modal and return once the user has closed the box.
class MessagePresenter {
 public:
  virtual ~MessagePresenter() = default;

  // One of the program's own messages: no icon, one "OK".
  virtual void message(const QString& text) = 0;

  // A platform error, already given its full stop: the error icon, one "OK".
  virtual void error(const QString& text) = 0;
};

}  // namespace gmvin
