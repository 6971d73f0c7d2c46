#pragma once

#include <concepts>
#include <string>
#include <string_view>
#include <type_traits>

#include "AsciiCase.h"

// The one rule for VIN input, for the window's field and for the batch decoder alike: what a user
// types, pastes or lists is taken without the blanks and line ends around it (a VIN copied from a
// spreadsheet cell brings its tab or line end along), with the full-width forms of ASCII digits
// and letters as those digits and letters and the ideographic space as a blank (a VIN copied from
// a Japanese document or typed with the input method on), and with its letters in upper case.
// Only printable ASCII can then be a VIN's text: one byte per position.
namespace gmvin::VinText {

// The ideographic space U+3000, a blank like the space, in UTF-8.
inline constexpr std::string_view kIdeographicSpace = "\xE3\x80\x80";

// `input` (UTF-8) without spaces, ideographic spaces, tabs, CR and LF at either end.
std::string_view trim(std::string_view input);

// trim(input) with the full-width digits and letters U+FF10 to U+FF19, U+FF21 to U+FF3A and
// U+FF41 to U+FF5A (in UTF-8) turned into ASCII, ideographic spaces inside into spaces and then
// ASCII a-z into A-Z. Every other byte stays as it is.
std::string clean(std::string_view input);

// clean() into `out`, reusing its storage: for callers that clean many lines.
void clean(std::string_view input, std::string& out);

// `c` with the full-width forms of ASCII digits and letters (U+FF10 to U+FF19, U+FF21 to U+FF3A,
// U+FF41 to U+FF5A) turned into those ASCII characters and the ideographic space U+3000 into a
// space, any other character as it is. For a front end whose characters are UTF-16 units or code
// points; a byte is always itself (UTF-8 text goes through clean()).
template <std::integral Char>
constexpr Char narrowed(Char c) {
  if constexpr (sizeof(Char) == 1) {
    return c;
  } else {
    const auto u = static_cast<std::make_unsigned_t<Char>>(c);
    if ((u >= 0xFF10 && u <= 0xFF19) || (u >= 0xFF21 && u <= 0xFF3A) ||
        (u >= 0xFF41 && u <= 0xFF5A))
      return static_cast<Char>(u - 0xFF00 + 0x20);
    return u == 0x3000 ? Char{' '} : c;
  }
}

// `c` as the VIN field takes it, narrowed() and then upper-cased (AsciiCase::upper): for the
// character type of each front end's text, so that every one takes a character by this one rule.
template <std::integral Char>
constexpr Char entered(Char c) {
  return AsciiCase::upper(narrowed(c));
}

// True when `c` is printable ASCII (0x20 to 0x7E), the only characters a VIN's text holds.
template <std::integral Char>
constexpr bool isPrintableAscii(Char c) {
  return c >= Char{0x20} && c <= Char{0x7E};
}

// True when every byte of `text` is printable ASCII; true for an empty text.
bool isPrintableAscii(std::string_view text);

// True when `text`, an input as clean() gives it, is a VIN read from a door or windshield label
// by a barcode scanner: 18 characters, the label's import mark "I" and then 17 that pass the check
// digit. The VIN is then the 17 after the "I" (withoutScanMark()).
bool isScannedLabel(std::string_view text);

// `text` without its import mark when isScannedLabel(text), else `text` itself.
std::string_view withoutScanMark(std::string_view text);

}  // namespace gmvin::VinText
