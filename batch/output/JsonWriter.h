#pragma once

#include <array>
#include <string>
#include <string_view>

#include "common/RecordColumns.h"
#include "common/RecordWriter.h"

namespace gmvin {

// JSON Lines: one object per record on a line of its own, its keys the column names. `line` is a
// number, `suggestions` an array; `reason` and `warning` are null when there is none, and the
// system and the fields null for a VIN that did not pass. A sheet's cells are an object under
// "input" after `line`, keyed by the sheet's column names. With --explain, a VIN that passed has
// an object "explain" last: for each field that entries of the table answered, keyed by the
// field's name, {"section", "key", "line"} of the entry, or an array of them where several
// answered (the truck system's three lines of car_line_or_gvwr_brake_chassis, both model years).
class JsonWriter : public RecordWriter {
 public:
  JsonWriter() : JsonWriter("", "\n") {}

  void writeFile(std::string_view name, std::string& out) const override;
  void writeHead(const BatchRecord& record, const RecordSource& source,
                 std::string& out) const override;
  void writeFields(const BatchRecord& record, std::string& out) const override;
  void writeTail(const BatchRecord& record, std::string_view last, std::string& out) const override;

  // Appends `text` as a JSON string: control characters but LF (and, for a text of the input, tab
  // and CR) as their stand-ins.
  static void appendString(std::string_view text, std::string& out, bool input = false);

 private:
  // Appends `,"explain":{...}` for a record whose entries were noted.
  static void writeExplain(const BatchRecord& record, std::string& out);

 protected:
  // What comes before and after each object.
  JsonWriter(std::string_view before, std::string_view after);

 private:
  const std::string_view before_, after_;
  std::array<std::string, RecordColumns::kCount>
      keys_;  // `"name":`, with the comma before all but the first
};

}  // namespace gmvin
