#pragma once

#include <string>

// What a Windows error (GetLastError) means, for the messages of every part of gmvin on Windows:
// the VIN logic, gmvin-batch and the window. Windows only (windows/WindowsError.cpp).
namespace gmvin::platform {

// The errno value that stands for the Windows error `code` where one does: ENOENT for a file or
// folder that is not there, EACCES for one that may not be opened or that another program holds
// (a sharing or lock violation: open in Excel, say), ENOSPC for a full disk; 0 for any other.
int errnoOf(unsigned long code);

// The system's text for `code`, in UTF-8, without the line end it comes with.
std::string messageOf(unsigned long code);

// messageOf() for the calling thread's last error.
std::string lastErrorText();

}  // namespace gmvin::platform
