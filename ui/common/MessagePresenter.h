#pragma once

#include <string>

namespace gmvin {

// Shows the program's boxes, for every front end. Both calls are modal and return once the user
// has closed the box. Texts are UTF-8.
class MessagePresenter {
 public:
  virtual ~MessagePresenter() = default;

  // One of the program's own messages: no icon, one "OK".
  virtual void message(const std::string& utf8) = 0;

  // A platform error, already given its full stop: the error icon, one "OK".
  virtual void error(const std::string& utf8) = 0;
};

}  // namespace gmvin
