#pragma once

#include "common/RecordWriter.h"

namespace gmvin {

// The window's record: for a VIN that passed, the sixteen lines that "ToClipBoard" copies (each a
// caption and its field, CR LF after each), texts exactly as the window holds them; for one that
// did not, three lines: the VIN line, "INVALID: " and the reason, "SUGGESTIONS (unverified): " and
// the suggestions. Records are separated by an empty line. Where a record came from is not shown.
class TextWriter : public RecordWriter {
 public:
  std::string_view separator() const override { return "\r\n"; }
  bool splits() const override { return false; }

  void write(const BatchRecord& record, const RecordSource& source,
             std::string& out) const override;

  // The text format shows no source and is written whole (splits() is false): these write
  // nothing.
  void writeFile(std::string_view, std::string&) const override {}
  void writeHead(const BatchRecord&, const RecordSource&, std::string&) const override {}
  void writeFields(const BatchRecord&, std::string&) const override {}
  void writeTail(const BatchRecord&, std::string_view, std::string&) const override {}
};

}  // namespace gmvin
