#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "common/BatchRecord.h"
#include "common/InputLayout.h"

namespace gmvin {

// Where a record came from, as its writer shows it.
struct RecordSource {
  std::string_view file;  // the file column as the writer's writeFile() wrote it
  std::size_t line = 0;   // the line of that input it starts on, counted from 1
  // For a sheet (--vin-column): its layout and the record's cells, one for each of its columns.
  const InputLayout* layout = nullptr;
  const std::vector<std::string>* cells = nullptr;
};

// How gmvin-batch writes its records: the base of its writers, one per format (output/: TsvWriter,
// CsvWriter, JsonWriter, JsonArrayWriter, TextWriter; output/Formats.h makes them). Every format
// but text carries per record the columns of RecordColumns: where it came from, the VIN, its
// status, why it failed, a warning, suggested corrections, the VIN system and the fifteen result
// fields, under the same names everywhere; and the cells of a sheet's row beside them (TSV and
// CSV: after the line, under the sheet's column names; JSON: an object under "input"), with their
// control characters but tab, LF and CR shown as stand-ins.
// Control characters in the fields' texts (from the decode table) are shown as their stand-ins
// U+2400 to U+241F and U+2421, so that a record stays one line of valid text; the LF between the
// three lines of the truck system's car-line field stays. The text format is the window's record.
//
// A writer holds no state that a record changes: one may serve any number of threads.
class RecordWriter {
 public:
  // Why a record did not pass ("length", "characters", "check digit, expected X"), written into
  // `buffer` where it needs the expected character; empty for one that passed.
  static std::string_view reasonOf(const BatchRecord& record, std::array<char, 32>& buffer);

  // The warning of a record: that a scanned label's import mark was dropped ("leading I dropped
  // (a scanned label's import mark)") and which positions hold I, O or Q ("no VIN uses I, O or
  // Q: O in position 15"), joined by "; "; empty for none.
  static std::string warningOf(const BatchRecord& record);

  virtual ~RecordWriter() = default;

  // Appends what comes before the first record: the header line when `header` (TSV and CSV
  // only, with `input` the columns of the sheets read, if any), Excel's byte-order mark, the
  // opening of the JSON array.
  virtual void begin(bool header, const InputLayout& input, std::string& out) const;

  // Appends what comes after the last of `records` records: the end of the JSON array.
  virtual void end(std::size_t records, std::string& out) const;

  // What goes between two records: the empty line of the text format, the comma of the JSON
  // array, nothing for the others.
  virtual std::string_view separator() const { return {}; }

  // Appends the record of one VIN.
  virtual void write(const BatchRecord& record, const RecordSource& source, std::string& out) const;

  // Whether write() is writeHead(), writeFields() and writeTail() in turn (all but text), so that
  // the middle part of a VIN that passed may be written once and reused for others like it.
  virtual bool splits() const { return true; }

  // Appends the file column of the records from the input `name` (as named on the command line,
  // "-" for standard input), for RecordSource: it is written once for many records.
  virtual void writeFile(std::string_view name, std::string& out) const = 0;

  // The columns from file to suggestions.
  virtual void writeHead(const BatchRecord& record, const RecordSource& source,
                         std::string& out) const = 0;
  // The system and every field but the last, the sequential number. Depends on nothing but the
  // record's system and fields.
  virtual void writeFields(const BatchRecord& record, std::string& out) const = 0;
  // The last field, given as `last`, and the end of the record.
  virtual void writeTail(const BatchRecord& record, std::string_view last,
                         std::string& out) const = 0;
};

}  // namespace gmvin
