#include "output/TsvWriter.h"

#include "output/OutputText.h"

namespace gmvin {
namespace {

constexpr OutputText::ByteSet kSpecial = OutputText::controlsBut("", "\\");

}  // namespace

void TsvWriter::cell(std::string_view text, std::string& out, bool input) const {
  OutputText::append(text, kSpecial, out, [input](unsigned char c, std::string& to) {
    if (c == '\\') {
      to += "\\\\";
    } else if (c == '\n') {
      to += "\\n";
    } else if (input && c == '\t') {
      to += "\\t";
    } else if (input && c == '\r') {
      to += "\\r";
    } else {
      appendStandIn(c, to);
    }
  });
}

}  // namespace gmvin
