#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace gmvin {

// Records of CSV (RFC 4180) and of TSV as spreadsheets write them: cells separated by a comma or
// a tab; a cell that starts with a quote runs to the matching quote and may hold separators,
// quotes (doubled) and line ends, so one record may span several lines. Read as leniently as
// Excel reads them: a quote inside a cell that did not start with one is an ordinary character,
// and text after a closing quote belongs to the cell.
class CsvRecord {
 public:
  // The most bytes of a record that a quoted cell makes span lines: a record ends at the first
  // line end after them even inside quotes, so that a quote left open cannot take in the rest of
  // the input. Excel's longest cell, 32,767 characters, fits.
  static constexpr std::size_t kMaxRecord = std::size_t{128} << 10;

  explicit CsvRecord(char separator) : separator_(separator) {}

  // Scans `text`, which continues what was scanned before, and answers the position just after
  // its last line end outside quotes, where a record ends; npos when it has none.
  std::size_t lastRecordEnd(std::string_view text);

  // Whether everything scanned so far ends outside quotes.
  bool outsideQuotes() const { return state_ != State::kQuoted; }

  // Forgets what was scanned: the next text starts a record.
  void restart() {
    state_ = State::kCellStart;
    taken_ = 0;
  }

  // Scans the next line of a record (with its LF) and answers whether the record goes on after
  // it: while a quoted cell is open, until it holds kMaxRecord bytes. The one rule of a record's
  // extent, for the reader that cuts records and for the decoders that go through them.
  bool goesOnAfter(std::string_view line) {
    lastRecordEnd(line);
    taken_ += line.size();
    return !outsideQuotes() && taken_ < kMaxRecord;
  }

  // The cells of one record (without its line end; a CR before it is dropped), unquoted, into
  // `cells` (reusing its storage). An empty record has one empty cell. Of a record with more
  // than `most` cells, the last keeps the rest of the record as it stands, separators and quotes
  // included.
  static void split(std::string_view record, char separator, std::vector<std::string>& cells,
                    std::size_t most = std::string_view::npos);

 private:
  enum class State { kCellStart, kUnquoted, kQuoted, kQuoteInQuoted };

  const char separator_;
  State state_ = State::kCellStart;
  std::size_t taken_ = 0;  // bytes of the record scanned by goesOnAfter()
};

}  // namespace gmvin
