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

  std::string vin;  // trimmed and upper-cased, as the window's field would hold it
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

  // `line` without the blanks around it; empty for a blank line, which is no VIN.
  static std::string_view trim(std::string_view line);

  // Decodes one VIN (a trimmed, non-empty line) into `record`, reusing its storage.
  void decode(std::string_view vin, BatchRecord& record) const;

 private:
  MemoTable memo_;
};

}  // namespace gmvin
