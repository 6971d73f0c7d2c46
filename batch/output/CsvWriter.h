#pragma once

#include "output/DelimitedWriter.h"

namespace gmvin {

// Comma-separated values as RFC 4180 has them: CR LF line ends, a cell that holds a comma, a quote
// or a line end in quotes, quotes inside doubled. For Excel (`excel`), the output begins with a
// UTF-8 byte-order mark: without it Excel reads a CSV file in the system's code page (Shift-JIS
// in Japan) and garbles every character beyond ASCII; and a cell that Excel would run as a formula
// or show otherwise than its text (ExcelText::isChanged) is written as the formula that gives the
// text, ="00123". Without `excel` every cell is its text, byte for byte, for other programs.
class CsvWriter : public DelimitedWriter {
 public:
  explicit CsvWriter(bool excel) : DelimitedWriter(',', "\r\n"), excel_(excel) {}

  void begin(bool header, const InputLayout& input, std::string& out) const override;

 protected:
  void cell(std::string_view text, std::string& out, bool input) const override;

 private:
  const bool excel_;
};

}  // namespace gmvin
