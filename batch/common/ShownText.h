#pragma once

#include <string>
#include <string_view>

namespace gmvin {

// `text` as a record shows it, so that every output format stays valid whatever a line held:
// each sequence that is not UTF-8 becomes U+FFFD, and each control character (U+0000 to U+001F
// and U+007F: NUL, tab, CR, ...) its visible stand-in from the Control Pictures block (U+2400
// to U+241F, U+2421), so a VIN never breaks a line, a cell or a string. Printable ASCII stays.
// The reader shows an input's name and a sheet's header so too.
std::string shownText(std::string_view text);

// Whether `c` is a control character (0x00 to 0x1F, 0x7F).
constexpr bool isControl(unsigned char c) {
  return c < 0x20 || c == 0x7F;
}

// Appends the stand-in of the control character `c` from the Control Pictures block: U+2400 + c
// for 0x00 to 0x1F, U+2421 for DEL.
inline void appendStandIn(unsigned char c, std::string& out) {
  const char picture[3] = {'\xE2', '\x90', static_cast<char>(c == 0x7F ? 0xA1 : 0x80 + c)};
  out.append(picture, 3);
}

}  // namespace gmvin
