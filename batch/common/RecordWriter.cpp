#include "common/RecordWriter.h"

#include <algorithm>

#include "AsciiCase.h"

namespace gmvin {

std::string_view RecordWriter::reasonOf(const BatchRecord& r, std::array<char, 32>& buffer) {
  switch (r.status) {
    case BatchRecord::Status::kOk:
      return {};
    case BatchRecord::Status::kLength:
      return "length";
    case BatchRecord::Status::kCharacters:
      return "characters";
    case BatchRecord::Status::kCheckDigit: {
      constexpr std::string_view kText = "check digit, expected ";
      std::copy(kText.begin(), kText.end(), buffer.begin());
      buffer[kText.size()] = r.expected;
      return {buffer.data(), kText.size() + 1};
    }
  }
  return {};
}

std::string RecordWriter::warningOf(const BatchRecord& r) {
  std::string text;
  if (r.scanMarkDropped) text = "leading I dropped (a scanned label's import mark)";
  if (r.unusedLetters == 0) return text;
  if (!text.empty()) text += "; ";
  text += "no VIN uses I, O or Q:";
  for (std::size_t i = 0; i < 32; ++i) {
    if ((r.unusedLetters >> i & 1) == 0) continue;
    if (text.back() != ':') text += ',';
    text += ' ';
    // The letter, from the VIN as it passed or as the line held it.
    const char c = r.vin[i];
    text += AsciiCase::upper(c);
    text += " in position ";
    text += std::to_string(i + 1);
  }
  return text;
}

void RecordWriter::begin(bool, const InputLayout&, std::string&) const {}

void RecordWriter::end(std::size_t, std::string&) const {}

void RecordWriter::write(const BatchRecord& r, const RecordSource& source, std::string& out) const {
  writeHead(r, source, out);
  writeFields(r, out);
  writeTail(r, r.window.texts[RecordWindow::kFields - 1], out);
}

}  // namespace gmvin
