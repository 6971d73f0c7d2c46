#include "ErrorText.h"

namespace gmvin::ErrorText {

std::string withFullStop(std::string_view utf8) {
  std::string text(utf8);
  if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') text += '.';
  return text;
}

}  // namespace gmvin::ErrorText
