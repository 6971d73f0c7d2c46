#include "BatchDecoder.h"

#include "VinCheck.h"

namespace gmvin {

std::string_view BatchDecoder::trim(std::string_view line) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!line.empty() && blank(line.front()))
    line.remove_prefix(1);
  while (!line.empty() && blank(line.back()))
    line.remove_suffix(1);
  return line;
}

void BatchDecoder::decode(std::string_view vin, BatchRecord& record) const {
  record.vin.assign(vin);
  for (char& c : record.vin) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  record.suggestions.clear();
  record.expected = 0;
  record.window.vin = record.vin;

  const std::string& v = record.vin;
  if (v.size() != 17) {
    record.status = BatchRecord::Status::kLength;
    return;
  }
  for (char c : v) {
    if (c < 0x20 || c > 0x7E) {
      record.status = BatchRecord::Status::kCharacters;
      return;
    }
  }
  if (!VinCheck::passes(v)) {
    record.status = BatchRecord::Status::kCheckDigit;
    record.expected = VinCheck::expectedCheckCharacter(v);
    record.suggestions = VinCheck::corrections(v, kMaxSuggestions);
    return;
  }
  record.status = BatchRecord::Status::kOk;
  record.system = PositionDecoder::systemOf(v);
  PositionDecoder::fill(v, memo_, record.window);
}

}  // namespace gmvin
