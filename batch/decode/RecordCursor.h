#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "common/CsvRecord.h"
#include "common/InputLayout.h"

namespace gmvin {

// Goes through the records of a run of whole records of one input, as the reader cut them: a
// line each for a list of VINs, a row each for a sheet (a row may span lines inside quotes).
// Says for each where it starts, the text that holds its VIN and, for a sheet, its cells.
class RecordCursor {
 public:
  // `text` holds whole records, each ended by LF, the first starting on line `firstLine`.
  RecordCursor(std::string_view text, const InputLayout& layout, std::size_t firstLine);

  // Moves to the next record that may hold a VIN; false at the end. Blank lines, rows of empty
  // cells, and a list's header line ("VIN" or "車台番号" on line 1, in any case) are passed over.
  bool next();

  // The line the record starts on.
  std::size_t line() const { return line_; }

  // The text that holds the VIN: the line, or the sheet's VIN cell; one pair of quotes around a
  // line's text is taken off, as around a CSV cell.
  std::string_view vinText() const { return vinText_; }

  // A sheet's cells, as many as its header names (a short row is filled with empty cells; in a
  // long one, the last cell keeps the rest of the row as the input has it); empty for a list.
  const std::vector<std::string>& cells() const { return cells_; }

  // Whether the text is the header of a list of VINs.
  static bool isListHeader(std::string_view line);

 private:
  // Takes the next line (without its LF) off the rest.
  std::string_view takeLine();

  std::string_view rest_;
  const InputLayout& layout_;
  CsvRecord scanner_;
  std::size_t line_ = 0, nextLine_;
  std::string_view vinText_;
  std::string unquoted_;
  std::vector<std::string> cells_;
};

}  // namespace gmvin
