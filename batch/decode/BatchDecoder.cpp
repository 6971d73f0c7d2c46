#include "decode/BatchDecoder.h"

#include <array>

#include "Vin.h"
#include "VinCheck.h"
#include "VinText.h"
#include "common/ShownText.h"

namespace gmvin {
namespace {

// The letters no VIN uses.
constexpr std::array<bool, 256> kUnused = [] {
  std::array<bool, 256> set{};
  for (char c = 'A'; c <= 'Z'; ++c)
    set[static_cast<unsigned char>(c)] = !VinCheck::isVinCharacter(c);
  return set;
}();

}  // namespace

bool BatchDecoder::check(std::string_view line, BatchRecord& record) const {
  VinText::clean(line, record.vin);
  if (record.vin.empty()) return false;
  record.suggestions.clear();
  record.explained = false;
  record.expected = 0;
  record.unusedLetters = 0;
  record.scanMarkDropped = VinText::isScannedLabel(record.vin);
  if (record.scanMarkDropped) record.vin.erase(0, 1);

  const std::optional<Vin> v = Vin::from(record.vin);
  if (!v) {
    record.status = BatchRecord::Status::kLength;
  } else if (!VinText::isPrintableAscii(record.vin)) {
    record.status = BatchRecord::Status::kCharacters;
  } else if (!VinCheck::passes(record.vin)) {
    record.status = BatchRecord::Status::kCheckDigit;
    record.expected = VinCheck::expectedCheckCharacter(*v);
    VinCheck::corrections(*v, BatchRecord::kMaxSuggestions, record.suggestions);
  } else {
    record.status = BatchRecord::Status::kOk;
    record.system = PositionDecoder::systemOf(*v);
  }
  if (v && record.status != BatchRecord::Status::kCharacters) {
    std::uint32_t positions = 0;
    for (std::size_t i = 0; i < Vin::kLength; ++i)
      positions |= std::uint32_t{kUnused[static_cast<unsigned char>(record.vin[i])]} << i;
    record.unusedLetters = positions;
  }
  // A refused line is echoed with its own letters, so that it can be found in the input.
  if (record.status != BatchRecord::Status::kOk) {
    const std::string_view own = VinText::trim(line);
    if (VinText::isPrintableAscii(own))
      record.vin.assign(own);  // into the storage it has
    else
      record.vin = shownText(own);
  }
  return true;
}

void BatchDecoder::fill(BatchRecord& record) const {
  record.window.vin = record.vin;
  record.explained = explain_ != nullptr;
  if (!explain_) {
    // The texts straight into the record's, without a string made for each.
    struct Sink final : PositionDecoder::FieldSink {
      explicit Sink(RecordWindow& window) : window(window) {}
      void field(std::string_view name, std::string_view text) override {
        window.setText(name, text);
      }
      void caption(std::string_view name, std::string_view text) override {
        window.setText(name, text);
      }
      RecordWindow& window;
    } sink(record.window);
    PositionDecoder::fill(*Vin::from(record.vin), table_, sink);
    return;
  }
  DecodeTrail::fill(*Vin::from(record.vin), table_, *explain_, record.window,
                    [&](std::string_view field, std::vector<DecodeTrail::Answer>&& answers) {
                      record.explain[RecordWindow::indexOf(field)] = std::move(answers);
                    });
}

bool BatchDecoder::decode(std::string_view line, BatchRecord& record) const {
  if (!check(line, record)) return false;
  if (record.status == BatchRecord::Status::kOk) fill(record);
  return true;
}

}  // namespace gmvin
