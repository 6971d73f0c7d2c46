#include "output/DelimitedWriter.h"

#include "common/RecordColumns.h"

#include <charconv>

namespace gmvin {

void DelimitedWriter::begin(bool header, const InputLayout& input, std::string& out) const {
  if (!header) return;
  for (std::size_t i = 0; i < RecordColumns::kCount; ++i) {
    if (i > 0) out += separator_;
    cell(RecordColumns::names()[i], out);
    if (i != 1) continue;
    for (const std::string& name : input.columns) {  // the input's columns after the line
      out += separator_;
      cell(name, out, true);
    }
  }
  out += lineEnd_;
}

void DelimitedWriter::writeFile(std::string_view name, std::string& out) const {
  cell(name, out);
}

void DelimitedWriter::writeHead(const BatchRecord& r, const RecordSource& source,
                                std::string& out) const {
  out += source.file;
  char number[24];
  number[0] = separator_;
  char* end = std::to_chars(number + 1, number + sizeof number - 1, source.line).ptr;
  *end++ = separator_;
  out.append(number, end);
  if (source.cells) {
    for (const std::string& c : *source.cells) {
      cell(c, out, true);
      out += separator_;
    }
  }
  cell(r.vin, out);
  const bool ok = r.status == BatchRecord::Status::kOk;
  if (ok && !r.warns()) {
    out += okHead_;  // most records: the status, and empty reason, warning and suggestions
    return;
  }
  out += separator_;
  out += ok ? "ok" : "invalid";
  out += separator_;
  if (!ok) {
    std::array<char, 32> buffer;
    cell(reasonOf(r, buffer), out);
  }
  out += separator_;
  if (r.warns()) cell(warningOf(r), out);
  out += separator_;
  if (!r.suggestions.empty()) {
    std::array<char, BatchRecord::kMaxSuggestions * 64> joined;
    std::size_t size = 0;
    for (const std::string& s : r.suggestions) {
      if (size > 0) joined[size++] = ' ';
      size += s.copy(joined.data() + size, joined.size() - 1 - size);
    }
    cell({joined.data(), size}, out);
  }
}

void DelimitedWriter::writeFields(const BatchRecord& r, std::string& out) const {
  out += separator_;
  if (r.status != BatchRecord::Status::kOk) {
    out.append(RecordWindow::kFields - 1, separator_);  // the system, and all fields but the last
    return;
  }
  out += r.system == PositionDecoder::System::kCar ? "car" : "truck";
  for (std::size_t i = 0; i + 1 < RecordWindow::kFields; ++i) {
    out += separator_;
    cell(r.window.texts[i], out);
  }
}

void DelimitedWriter::writeTail(const BatchRecord& r, std::string_view last,
                                std::string& out) const {
  out += separator_;
  if (r.status == BatchRecord::Status::kOk) cell(last, out);
  out += lineEnd_;
}

}  // namespace gmvin
