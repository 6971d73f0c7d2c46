#include "BatchDecoder.h"

#include "TextEncoding.h"
#include "Vin.h"
#include "VinCheck.h"
#include "VinText.h"

namespace gmvin {
std::string BatchDecoder::shown(std::string_view text) {
  if (VinText::isPrintableAscii(text)) return std::string(text);
  std::string out;
  for (char c : TextEncoding::repairUtf8(text)) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20) {
      out += "\xE2\x90";  // U+2400 + u
      out += static_cast<char>(0x80 + u);
    } else if (u == 0x7F) {
      out += "\xE2\x90\xA1";  // U+2421
    } else {
      out += c;
    }
  }
  return out;
}

bool BatchDecoder::check(std::string_view line, BatchRecord& record) const {
  VinText::clean(line, record.vin);
  if (record.vin.empty()) return false;
  record.suggestions.clear();
  record.expected = 0;

  const std::optional<Vin> v = Vin::from(record.vin);
  if (!v) {
    record.status = BatchRecord::Status::kLength;
  } else if (!VinText::isPrintableAscii(record.vin)) {
    record.status = BatchRecord::Status::kCharacters;
  } else if (!VinCheck::passes(record.vin)) {
    record.status = BatchRecord::Status::kCheckDigit;
    record.expected = VinCheck::expectedCheckCharacter(*v);
    VinCheck::corrections(*v, kMaxSuggestions, record.suggestions);
  } else {
    record.status = BatchRecord::Status::kOk;
    record.system = PositionDecoder::systemOf(*v);
  }
  if (record.status == BatchRecord::Status::kLength ||
      record.status == BatchRecord::Status::kCharacters) {
    record.vin = shown(record.vin);
  }
  return true;
}

void BatchDecoder::fill(BatchRecord& record) const {
  record.window.vin = record.vin;
  PositionDecoder::fill(*Vin::from(record.vin), memo_, record.window);
}

bool BatchDecoder::decode(std::string_view line, BatchRecord& record) const {
  if (!check(line, record)) return false;
  if (record.status == BatchRecord::Status::kOk) fill(record);
  return true;
}

}  // namespace gmvin
