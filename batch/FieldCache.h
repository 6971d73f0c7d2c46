#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

namespace gmvin {

// Remembers the formatted middle part of the records of VINs that passed (RecordFormat's
// writeFields), by the positions it depends on. The decoder's texts but the sequential number
// come from positions 1 to 8, 10 and 11 alone (position 9 serves the check; 12 to 17 are shown
// as they stand), so two VINs alike there share that part. Real lists repeat few models, so most
// records are then written without a decode. Memory stays under the budget given whatever the
// input: when it is full, everything is forgotten at once.
class FieldCache {
 public:
  explicit FieldCache(std::size_t budgetBytes) : budget_(budgetBytes) {}

  // The text remembered for the 17-byte `vin`, or nullptr.
  const std::string* find(std::string_view vin) const;

  // Remembers `text` for the 17-byte `vin` and answers where it is kept.
  const std::string& store(std::string_view vin, std::string text);

 private:
  struct Key {
    std::uint64_t positions1to8;
    std::uint16_t positions10and11;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& k) const {
      constexpr std::uint64_t kMix = 0x9E3779B97F4A7C15ULL;  // 2^64 / golden ratio
      return static_cast<std::size_t>(((k.positions1to8 * kMix) ^ k.positions10and11) * kMix >> 32);
    }
  };
  static Key keyOf(std::string_view vin);

  std::size_t budget_;
  std::size_t used_ = 0;
  std::unordered_map<Key, std::string, KeyHash> texts_;
};

}  // namespace gmvin
