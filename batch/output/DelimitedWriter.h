#pragma once

#include <string>
#include <string_view>

#include "common/RecordWriter.h"

namespace gmvin {

// The rows of the delimited formats, TSV and CSV: one line per record, one cell per column, the
// header line of the column names; a format gives its separator, its line end and how it quotes a
// cell (cell()).
class DelimitedWriter : public RecordWriter {
 public:
  void begin(bool header, const InputLayout& input, std::string& out) const override;
  void writeFile(std::string_view name, std::string& out) const override;
  void writeHead(const BatchRecord& record, const RecordSource& source,
                 std::string& out) const override;
  void writeFields(const BatchRecord& record, std::string& out) const override;
  void writeTail(const BatchRecord& record, std::string_view last, std::string& out) const override;

 protected:
  DelimitedWriter(char separator, std::string_view lineEnd)
      : separator_(separator),
        lineEnd_(lineEnd),
        okHead_(std::string(1, separator) + "ok" + std::string(3, separator)) {}

  // Appends `text` as one cell, so that it cannot break the row: control characters but LF (and,
  // for a cell of the input, tab and CR) as their stand-ins, and whatever the format quotes
  // quoted.
  virtual void cell(std::string_view text, std::string& out, bool input = false) const = 0;

 private:
  const char separator_;
  const std::string_view lineEnd_;
  const std::string okHead_;
};

}  // namespace gmvin
