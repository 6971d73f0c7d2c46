#pragma once

#include <windows.h>

#include <string>

// The program's modal boxes: the message box (no icon) and the error box (the error icon), both
// with a single "OK", titled with the application title and centred on the screen's work area.
namespace gmvin::MessageBoxes {

// Shows `utf8` and returns once the user has closed the box; `owner` is disabled meanwhile.
void message(HWND owner, const std::string& utf8);

// The error box: `utf8` as given (the caller applies the full-stop rule).
void error(HWND owner, const std::string& utf8);

}  // namespace gmvin::MessageBoxes
