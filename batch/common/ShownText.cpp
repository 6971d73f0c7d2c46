#include "common/ShownText.h"

#include "TextEncoding.h"
#include "VinText.h"

namespace gmvin {

std::string shownText(std::string_view text) {
  if (VinText::isPrintableAscii(text)) return std::string(text);
  std::string out;
  for (char c : TextEncoding::repairUtf8(text)) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20) {
      out += "\xE2\x90";  // U+2400 + u
      out += static_cast<char>(0x80 + u);
    } else if (u == 0x7F) {
      out += "\xE2\x90\xA1";  // U+2421
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace gmvin
