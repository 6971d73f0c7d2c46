#pragma once

#include "output/DelimitedWriter.h"

namespace gmvin {

// Tab-separated values, one line per record ended by LF. Inside a cell a backslash is doubled,
// and an LF (the lines of the truck system's car-line field, and of an input's cell), a tab and a
// CR are written as \n, \t and \r, so that a text never breaks a row.
class TsvWriter : public DelimitedWriter {
 public:
  TsvWriter() : DelimitedWriter('\t', "\n") {}

 protected:
  void cell(std::string_view text, std::string& out, bool input) const override;
};

}  // namespace gmvin
