#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "Vin.h"

namespace gmvin {
class VinWindow;
}

// The North American check digit of a VIN (position 9), computed on bytes: digits count their
// value, letters their transliteration value (the letter O 6, between N and P), I, Q and every
// other byte 0 (lower-case letters too); positions 1 to 17 are weighted
// 8 7 6 5 4 3 2 10 0 9 8 7 6 5 4 3 2; the sum modulo 11 gives the digit, with "X" for 10.
namespace gmvin::VinCheck {

// The characters that VINs use: the digits and the upper-case letters but I, O and Q.
inline constexpr std::string_view kVinCharacters = "0123456789ABCDEFGHJKLMNPRSTUVWXYZ";

// True when `c` is one of kVinCharacters.
constexpr bool isVinCharacter(char c) {
  return c != '\0' && kVinCharacters.find(c) != std::string_view::npos;
}

// The message shown for a VIN that fails: four lines, the first ended by CR LF LF, the second
// and third by CR LF, the fourth by nothing.
const std::string& errorMessage();

// The value of one byte in the check sum (0 to 9).
int characterValue(unsigned char c);

// The check character that position 9 must hold.
char expectedCheckCharacter(const Vin& vin);

// True when `text` has at least 17 bytes and position 9 holds exactly the expected character (a
// plain byte comparison: a lower-case "x" does not match). Bytes after the 17th play no part.
bool passes(std::string_view text);

// The check as the Enter sequence runs it: answers passes(text); when that is false, first shows
// errorMessage() in the message box and waits for it to be closed. Touches nothing else.
bool check(std::string_view text, VinWindow& window);

// For a VIN that fails only its check digit: VINs that differ from it in one position and pass,
// at most `max` of them. First the VIN with position 9 corrected, then changes of a character
// into a look-alike (O to 0, S to 5, ...), then other changes, left to right; only characters
// that VINs use (digits and letters other than I, O and Q) are put in. None for a VIN that passes.
std::vector<std::string> corrections(const Vin& vin, std::size_t max);

// corrections() into `out`, reusing its strings: for callers that ask for many VINs.
void corrections(const Vin& vin, std::size_t max, std::vector<std::string>& out);

}  // namespace gmvin::VinCheck
