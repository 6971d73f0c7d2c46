#pragma once

#include <array>
#include <string>
#include <string_view>

#include "BatchDecoder.h"

namespace gmvin {

// The output formats of the batch decoder. Every format carries, per VIN: the VIN, its status,
// why it failed, suggested corrections, the VIN system and the fifteen result fields.
//  - tsv: tab-separated, one line per VIN; backslash, tab, CR and LF inside a text are written
//    as \\, \t, \r and \n, so a text never breaks a row.
//  - csv: RFC 4180: CR LF line ends, texts with a comma, quote, CR or LF quoted, quotes doubled.
//  - json: JSON Lines, one object per VIN with the column names as keys; the fields and the
//    system are null for a VIN that failed, the suggestions an array.
//  - text: the window's sixteen-line record (CR LF ends) per VIN that passed; three lines for one
//    that failed; records separated by an empty line.
class RecordFormat {
 public:
  enum class Kind { kTsv, kCsv, kJson, kText };

  static constexpr std::size_t kColumns = 20;
  // VIN, STATUS, REASON, SUGGESTIONS, SYSTEM, then the fields under the window's captions.
  static const std::array<std::string_view, kColumns>& columns();

  // The kind named `name` ("tsv", "csv", "json", "text"); false for another name.
  static bool parse(std::string_view name, Kind& kind);

  explicit RecordFormat(Kind kind) : kind_(kind) {}

  // Appends the header line (tsv and csv only; nothing for the others).
  void header(std::string& out) const;

  // Appends the record of one VIN. Consecutive records are joined by separator().
  void write(const BatchRecord& record, std::string& out) const;

  // What goes between two records: the empty line of the text format, nothing for the others.
  std::string_view separator() const;

  // Whether write() is writeHead(), writeFields() and writeTail() in turn (all but text), so that
  // the middle part of a VIN that passed may be written once and reused for others like it.
  bool splits() const { return kind_ != Kind::kText; }

  // The columns VIN, STATUS, REASON and SUGGESTIONS.
  void writeHead(const BatchRecord& record, std::string& out) const;
  // SYSTEM and every field but the last, the sequential number.
  void writeFields(const BatchRecord& record, std::string& out) const;
  // The last field, given as `last`, and the end of the record.
  void writeTail(const BatchRecord& record, std::string_view last, std::string& out) const;

 private:
  void cell(std::string_view text, std::string& out) const;
  void value(std::string_view text, std::string& out) const;
  static void key(std::size_t column, std::string& out);

  Kind kind_;
};

}  // namespace gmvin
