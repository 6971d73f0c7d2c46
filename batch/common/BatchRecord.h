#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "DecodeTrail.h"
#include "PositionDecoder.h"
#include "common/RecordWindow.h"

namespace gmvin {

// One line of input, decoded: what the decoder makes of a VIN and every writer reads.
struct BatchRecord {
  static constexpr std::size_t kMaxSuggestions = 5;  // the most suggestions a record holds

  enum class Status {
    kOk,
    kLength,      // not 17 characters
    kCharacters,  // a character that the window's VIN field would not take (not printable ASCII)
    kCheckDigit,  // position 9 is not the expected check character
  };

  // The VIN cleaned as the window's field would take it (VinText::clean). For a line that did not
  // pass, the line's own text instead (blanks around it dropped, letters as they were), shown as
  // valid UTF-8 without control characters (see shownText).
  std::string vin;
  Status status = Status::kOk;
  // The positions (bit 0 for position 1) that hold I, O or Q, letters no VIN uses; set for kOk
  // and kCheckDigit, where the check has judged all 17 positions.
  std::uint32_t unusedLetters = 0;
  // True when the line was a scanned label's text, whose import mark "I" has been dropped
  // (VinText::isScannedLabel); `vin` is then the 17 after it.
  bool scanMarkDropped = false;
  char expected = 0;                     // the expected check character, for kCheckDigit
  std::vector<std::string> suggestions;  // corrections that would pass, for kCheckDigit
  PositionDecoder::System system = PositionDecoder::System::kCar;
  RecordWindow window;  // the fields and captions, filled only for kOk
  // With --explain (RunOptions::explain), for kOk: the entries of the table that answered each
  // of the fifteen fields, in the order of window.texts; `explained` says they were noted.
  std::array<std::vector<DecodeTrail::Answer>, RecordWindow::kFields> explain;
  bool explained = false;

  // True when the record has a warning: letters no VIN uses, or a dropped import mark.
  bool warns() const { return unusedLetters != 0 || scanMarkDropped; }
};

}  // namespace gmvin
