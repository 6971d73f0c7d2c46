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

}  // namespace gmvin
