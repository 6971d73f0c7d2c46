#pragma once

#include <stdexcept>
#include <string>

namespace gmvin {

// An error raised by a platform operation (such as a clipboard that cannot be opened); its text
// (UTF-8) is shown to the user in the error box. Both front ends raise it.
class PlatformError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace gmvin
