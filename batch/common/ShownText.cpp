#include "common/ShownText.h"

#include "TextEncoding.h"
#include "VinText.h"

namespace gmvin {

std::string shownText(std::string_view text) {
  if (VinText::isPrintableAscii(text)) return std::string(text);
  std::string out;
  for (char c : TextEncoding::repairUtf8(text)) {
    if (isControl(static_cast<unsigned char>(c)))
      appendStandIn(static_cast<unsigned char>(c), out);
    else
      out += c;
  }
  return out;
}

}  // namespace gmvin
