#pragma once

#include <string>
#include <string_view>

// The one rule for VIN input, for the window's field and for the batch decoder alike: what a user
// types, pastes or lists is taken without the blanks and line ends around it (a VIN copied from a
// spreadsheet cell brings its tab or line end along) and with its letters in upper case. Only
// printable ASCII can then be a VIN's text: one byte per position.
namespace gmvin::VinText {

// `input` without spaces, tabs, CR and LF at either end, with ASCII a-z turned into A-Z. Every
// other byte stays as it is.
std::string clean(std::string_view input);

// clean() into `out`, reusing its storage: for callers that clean many lines.
void clean(std::string_view input, std::string& out);

// True when every byte of `text` is printable ASCII (0x20 to 0x7E); true for an empty text.
bool isPrintableAscii(std::string_view text);

}  // namespace gmvin::VinText
