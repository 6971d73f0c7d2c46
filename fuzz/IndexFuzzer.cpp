// Feeds arbitrary bytes to the table reader as a whole file, indexes it, and makes the index and
// the reader answer the same lookups: the key-like text of the input's lines in the section named
// last before it (of a long input, kCheckedLines of its lines spread over it: the reader scans a
// section for each lookup, so that all lines of a large table would take longer than libFuzzer
// waits), and every lookup of the decoder for a car and a truck VIN. Any difference is a finding.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "DecodeTable.h"
#include "FakeVinWindow.h"
#include "KeyForm.h"
#include "KeyQualifiers.h"
#include "PositionDecoder.h"
#include "TableIndex.h"
#include "TextEncoding.h"
#include "Vin.h"

namespace {

void expectSame(const gmvin::TableLookup& table, const gmvin::TableLookup& index,
                std::string_view section, std::string_view key) {
  if (table.find(section, key) != index.find(section, key)) __builtin_trap();
}

// A table that asks the index alongside the reader for every lookup the decoder makes, one key
// at a time or several at once.
class Both : public gmvin::TableLookup {
 public:
  Both(const gmvin::TableLookup& table, const gmvin::TableLookup& index)
      : table_(table), index_(index) {}
  std::optional<std::string> find(std::string_view section, std::string_view key) const override {
    expectSame(table_, index_, section, key);
    return table_.find(section, key);
  }
  std::optional<Found> findFirst(std::string_view section,
                                 std::span<const std::string_view> keys) const override {
    return same(table_.findFirst(section, keys), index_.findFirst(section, keys));
  }
  std::optional<Found> findQualified(std::string_view section, std::string_view key,
                                     const gmvin::KeyQualifiers& qualifiers,
                                     std::optional<int> year) const override {
    return same(table_.findQualified(section, key, qualifiers, year),
                index_.findQualified(section, key, qualifiers, year));
  }

 private:
  static std::optional<Found> same(std::optional<Found> found,
                                   const std::optional<Found>& indexed) {
    if (found.has_value() != indexed.has_value() ||
        (found && (found->index != indexed->index || found->value != indexed->value))) {
      __builtin_trap();
    }
    return found;
  }

  const gmvin::TableLookup& table_;
  const gmvin::TableLookup& index_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const gmvin::DecodeTable table = gmvin::DecodeTable::fromBytes(bytes);
  const gmvin::TableIndex index(table);

  const Both both(table, index);
  constexpr std::size_t kCheckedLines = 256;
  const std::string text = gmvin::TextEncoding::decode(std::string(bytes)).utf8;
  const std::size_t lines = static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return c == '\n' || c == '\r'; }));
  const std::size_t stride = std::max<std::size_t>(1, lines / kCheckedLines);
  std::string_view section;
  std::size_t begin = 0;
  for (std::size_t number = 0; begin < text.size(); ++number) {
    std::size_t end = text.find_first_of("\r\n", begin);
    if (end == std::string::npos) end = text.size();
    const std::string_view line = std::string_view(text).substr(begin, end - begin);
    begin = end + 1;
    const std::size_t open = line.find('['), close = line.find(']');
    if (open < close && close != std::string_view::npos) {
      section = line.substr(open + 1, close - open - 1);
      const std::size_t first = section.find_first_not_of(" \t");
      section = first == std::string_view::npos ? std::string_view() : section.substr(first);
      section = section.substr(0, section.find_last_not_of(" \t") + 1);
    }
    if (number % stride != 0) continue;
    std::string_view key = line.substr(0, line.find('='));
    expectSame(table, index, section, key);
    const std::size_t first = key.find_first_not_of(" \t");
    key = first == std::string_view::npos ? std::string_view() : key.substr(first);
    key = key.substr(0, key.find_last_not_of(" \t") + 1);
    expectSame(table, index, section, key);
    // The key's base for a VIN that its own start and years reach, as the decoder asks: with
    // the start's "?" of position 4 as it stands and as a VIN's character.
    const gmvin::KeyForm::Key own = gmvin::KeyForm::parse(key).key;
    std::string vinStart = std::string(own.start) + "12ABCDE";
    for (int pass = 0; pass < 2; ++pass) {
      const gmvin::KeyQualifiers qualifiers(vinStart);
      both.findQualified(section, own.base, qualifiers,
                         own.hasYears() ? std::optional<int>(own.lastYear) : std::nullopt);
      if (!gmvin::KeyForm::shapeOf(own.start).anyFourth) break;
      vinStart[gmvin::KeyForm::kAnyFourthAt] = 'K';
    }
  }

  gmvin::testing::FakeVinWindow window({}, gmvin::testing::FakeVinWindow::Calls::kIgnore);
  for (const char* vin : {"2G1FP32K0V2139565", "1GCEC14W6TZ228585"}) {
    gmvin::PositionDecoder::fill(*gmvin::Vin::from(vin), both, window);
  }
  return 0;
}
