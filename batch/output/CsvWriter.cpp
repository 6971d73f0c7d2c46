#include "output/CsvWriter.h"

#include "TextEncoding.h"
#include "output/ExcelText.h"
#include "output/OutputText.h"

namespace gmvin {
namespace {

// What makes a cell need quotes, and what is then treated byte by byte (the input's cells keep
// their tabs and line ends).
constexpr OutputText::ByteSet kQuoted = OutputText::bytes(",\"\n\r");
constexpr OutputText::ByteSet kSpecial = OutputText::controlsBut("", ",\"");
constexpr OutputText::ByteSet kInQuotes = OutputText::controlsBut("\n", "\"");
constexpr OutputText::ByteSet kInputInQuotes = OutputText::controlsBut("\t\n\r", "\"");

// Appends `text` as one cell: as it is, or quoted with its quotes doubled when it holds a comma,
// a quote or a line end; control characters as their stand-ins (in an input's cell, all but tab,
// CR and LF).
void appendCell(std::string_view text, std::string& out, bool input) {
  if (OutputText::find(text, kSpecial) == std::string_view::npos) {
    out += text;
    return;
  }
  const bool quoted = OutputText::find(text, kQuoted) != std::string_view::npos;
  if (quoted) out += '"';
  OutputText::append(text, input ? kInputInQuotes : kInQuotes, out,
                     [](unsigned char c, std::string& to) {
                       if (c == '"') {
                         to += "\"\"";
                       } else {
                         appendStandIn(c, to);
                       }
                     });
  if (quoted) out += '"';
}

}  // namespace

void CsvWriter::begin(bool header, const InputLayout& input, std::string& out) const {
  if (excel_) out += TextEncoding::kUtf8Mark;
  DelimitedWriter::begin(header, input, out);
}

void CsvWriter::cell(std::string_view text, std::string& out, bool input) const {
  // For Excel, a text it would run or change goes as the formula that gives it.
  if (excel_ && ExcelText::isChanged(text)) {
    appendCell(ExcelText::asText(text), out, input);
  } else {
    appendCell(text, out, input);
  }
}

}  // namespace gmvin
