#pragma once

#include <string>
#include <string_view>

// The window works in UTF-16 (the W functions); the VIN logic in UTF-8. These convert between
// them, and between the VIN logic's single LF and the CR LF that an edit control breaks lines at.
namespace gmvin::WideText {

std::wstring fromUtf8(std::string_view utf8);
std::string toUtf8(std::wstring_view wide);

// `text` with every LF that has no CR before it preceded by one, so that a multi-line edit
// control starts a new line there.
std::wstring withCrLf(std::wstring_view text);

}  // namespace gmvin::WideText
