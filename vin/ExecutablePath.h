#pragma once

#include <string>

namespace gmvin {

// The full path of the running executable, as the system reports it (links resolved), in UTF-8;
// an empty text when the system cannot tell.
class ExecutablePath {
 public:
  static std::string current();
};

}  // namespace gmvin
