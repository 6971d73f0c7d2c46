#pragma once

#include <stdexcept>
#include <string>

namespace gmvin {

// An error raised by a system call inside a command (such as a clipboard that cannot be opened);
// its text (UTF-8) is shown in the error box.
class PlatformError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace gmvin
