#include "BatchDecoder.h"

#include "Vin.h"
#include "VinCheck.h"
#include "VinText.h"

namespace gmvin {

bool BatchDecoder::decode(std::string_view line, BatchRecord& record) const {
  std::string vin = VinText::clean(line);
  if (vin.empty()) return false;
  record.vin = std::move(vin);
  record.suggestions.clear();
  record.expected = 0;
  record.window.vin = record.vin;

  const std::optional<Vin> v = Vin::from(record.vin);
  if (!v) {
    record.status = BatchRecord::Status::kLength;
    return true;
  }
  if (!VinText::isPrintableAscii(record.vin)) {
    record.status = BatchRecord::Status::kCharacters;
    return true;
  }
  if (!VinCheck::passes(record.vin)) {
    record.status = BatchRecord::Status::kCheckDigit;
    record.expected = VinCheck::expectedCheckCharacter(*v);
    record.suggestions = VinCheck::corrections(*v, kMaxSuggestions);
    return true;
  }
  record.status = BatchRecord::Status::kOk;
  record.system = PositionDecoder::systemOf(*v);
  PositionDecoder::fill(*v, memo_, record.window);
  return true;
}

}  // namespace gmvin
