#include "VinText.h"

#include <algorithm>

#include "Vin.h"
#include "VinCheck.h"

namespace gmvin::VinText {
namespace {

bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Every character that narrowed() changes takes three bytes in UTF-8 (U+0800 to U+FFFF).
constexpr std::size_t kWideLength = 3;

// The ASCII character that narrowed() makes of the character at `i` of the UTF-8 `text`, or 0
// when it leaves that character as it is.
char narrowedAt(std::string_view text, std::size_t i) {
  if (text.size() - i < kWideLength) return 0;
  const auto b0 = static_cast<unsigned char>(text[i]);
  const auto b1 = static_cast<unsigned char>(text[i + 1]);
  const auto b2 = static_cast<unsigned char>(text[i + 2]);
  if ((b0 & 0xF0) != 0xE0 || (b1 & 0xC0) != 0x80 || (b2 & 0xC0) != 0x80) return 0;
  const char32_t c = char32_t(b0 & 0x0F) << 12 | char32_t(b1 & 0x3F) << 6 | (b2 & 0x3F);
  const char32_t narrow = narrowed(c);
  return narrow == c ? 0 : static_cast<char>(narrow);
}

}  // namespace

std::string clean(std::string_view input) {
  std::string text;
  clean(input, text);
  return text;
}

std::string_view trim(std::string_view input) {
  for (;;) {
    if (!input.empty() && isBlank(input.front()))
      input.remove_prefix(1);
    else if (input.starts_with(kIdeographicSpace))
      input.remove_prefix(kIdeographicSpace.size());
    else
      break;
  }
  for (;;) {
    if (!input.empty() && isBlank(input.back()))
      input.remove_suffix(1);
    else if (input.ends_with(kIdeographicSpace))
      input.remove_suffix(kIdeographicSpace.size());
    else
      break;
  }
  return input;
}

void clean(std::string_view input, std::string& out) {
  input = trim(input);
  // Most input is plain ASCII, taken as it is; only a byte of 0x80 or above may start a
  // full-width character.
  const auto wide = std::find_if(input.begin(), input.end(),
                                 [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
  out.assign(input.begin(), wide);
  for (std::size_t i = static_cast<std::size_t>(wide - input.begin()); i < input.size(); ++i) {
    const char narrow = narrowedAt(input, i);
    if (narrow != 0) {
      out += narrow;
      i += kWideLength - 1;
    } else {
      out += input[i];
    }
  }
  std::transform(out.begin(), out.end(), out.begin(), AsciiCase::upper<char>);
}

bool isPrintableAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(), isPrintableAscii<char>);
}

bool isScannedLabel(std::string_view text) {
  return text.size() == Vin::kLength + 1 && text.front() == 'I' && isPrintableAscii(text) &&
         VinCheck::passes(text.substr(1));
}

std::string_view withoutScanMark(std::string_view text) {
  return isScannedLabel(text) ? text.substr(1) : text;
}

}  // namespace gmvin::VinText
