#pragma once

#include <string>

namespace gmvin::ExecutablePath {

// The full path of the running executable, as the system reports it (links resolved), in UTF-8;
// an empty text when the system cannot tell.
std::string current();

}  // namespace gmvin::ExecutablePath
