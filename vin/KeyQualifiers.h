#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "AsciiCase.h"
#include "KeyForm.h"

namespace gmvin {

// What the keys of one VIN's lookups may be qualified by (see KeyForm), worked out once for all
// its lookups instead of once for every key of every field: the VIN's start at each length that
// a key may name, in the order of KeyForm::kStartLengths ("1GCEC14", "1GCEC1", ..., "1GC", ""),
// each with the form in which TableIndex compares it.
class KeyQualifiers {
 public:
  static constexpr std::size_t kCount = KeyForm::kStartLengthCount;

  // A start of at most KeyForm::kMaxStart bytes lower-cased, in one word: its bytes, then its
  // length in the last byte; 0 past its end.
  struct Packed {
    std::uint64_t word = 0;
    bool operator==(const Packed&) const = default;

    // The number of bytes of the start.
    std::size_t length() const { return static_cast<std::size_t>(word >> 56); }

    // `start` (at most KeyForm::kMaxStart bytes) packed.
    static Packed of(std::string_view start) {
      std::uint64_t bytes = 0;
      for (std::size_t i = 0; i < start.size() && i < KeyForm::kMaxStart; ++i)
        bytes |= std::uint64_t{static_cast<unsigned char>(start[i])} << (8 * i);
      return Packed{AsciiCase::lowerBytes(bytes) | std::uint64_t{start.size()} << 56};
    }
    std::uint64_t hash() const;
  };
  static_assert(KeyForm::kMaxStart < sizeof(std::uint64_t), "a start and its length in a word");

  // The qualifiers of a VIN that begins with `vinStart` (its first KeyForm::kMaxStart characters
  // or more; a shorter start leaves out the lengths it does not reach, as the empty start).
  explicit KeyQualifiers(std::string_view vinStart);

  // The VIN's first KeyForm::kMaxStart characters.
  std::string_view vinStart() const { return std::string_view(start_, size_); }
  // The start of the i-th length of KeyForm::kStartLengths.
  std::string_view start(std::size_t i) const {
    return vinStart().substr(0, KeyForm::kStartLengths[i]);
  }
  const Packed& packed(std::size_t i) const { return packed_[i]; }
  std::uint64_t hash(std::size_t i) const { return hashes_[i]; }

 private:
  char start_[KeyForm::kMaxStart];
  std::size_t size_ = 0;
  Packed packed_[kCount];
  std::uint64_t hashes_[kCount];
};

}  // namespace gmvin
