#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "MemoTable.h"
#include "PositionDecoder.h"
#include "RecordWindow.h"

namespace gmvin {

// One line of input, decoded.
struct BatchRecord {
  enum class Status {
    kOk,
    kLength,      // not 17 characters
    kCharacters,  // a character that the window's VIN field would not take (not printable ASCII)
    kCheckDigit,  // position 9 is not the expected check character
  };

  std::string vin;  // cleaned as the window's field would take it (VinText::clean)
  Status status = Status::kOk;
  char expected = 0;                     // the expected check character, for kCheckDigit
  std::vector<std::string> suggestions;  // corrections that would pass, for kCheckDigit
  PositionDecoder::System system = PositionDecoder::System::kCar;
  RecordWindow window;  // the fields and captions, filled only for kOk
};

// Decodes VINs one after another against one table, as the window would: the same check, the
// same decoder and the same texts. The table is asked once per section and key.
class BatchDecoder {
 public:
  static constexpr std::size_t kMaxSuggestions = 5;

  explicit BatchDecoder(const TableLookup& table) : memo_(table) {}

  // Decodes the VIN on one line into `record`, reusing its storage. Answers false, leaving the
  // record as it was, for a line that holds nothing but blanks: it is no VIN.
  bool decode(std::string_view line, BatchRecord& record) const;

 private:
  MemoTable memo_;
};

}  // namespace gmvin
