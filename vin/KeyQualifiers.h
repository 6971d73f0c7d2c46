#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "AsciiCase.h"
#include "KeyForm.h"

namespace gmvin {

// What the keys of one VIN's lookups may be qualified by (see KeyForm), worked out once for all
// its lookups instead of once for every key of every field: the VIN's start in each shape that a
// key's start may have, in the order of KeyForm::kShapes ("1GCEC14", "1GC?C14", "1GCEC1", ...,
// "1GC", ""), each in the form in which TableIndex compares it.
class KeyQualifiers {
 public:
  static constexpr std::size_t kCount = KeyForm::kShapeCount;

  // A start of at most KeyForm::kMaxStart bytes lower-cased, in one word: its bytes, then its
  // length in the last byte, with kAnyFourthMark added for a start whose 4th character is
  // KeyForm::kAnyFourth; 0 past its end. A VIN's start with "?" for its 4th character so packs
  // as the keys' starts of that shape do, and no start of another shape packs as one of them.
  struct Packed {
    static constexpr std::uint64_t kAnyFourthMark = 0x80;

    std::uint64_t word = 0;
    bool operator==(const Packed&) const = default;

    // The shape of the start.
    KeyForm::Shape shape() const {
      return {static_cast<std::size_t>(word >> 56 & ~kAnyFourthMark & 0xFF),
              (word >> 56 & kAnyFourthMark) != 0};
    }

    // `start` (at most KeyForm::kMaxStart bytes) packed.
    static Packed of(std::string_view start) {
      std::uint64_t bytes = 0;
      for (std::size_t i = 0; i < start.size() && i < KeyForm::kMaxStart; ++i)
        bytes |= std::uint64_t{static_cast<unsigned char>(start[i])} << (8 * i);
      const KeyForm::Shape shape = KeyForm::shapeOf(start);
      return Packed{AsciiCase::lowerBytes(bytes) |
                    (std::uint64_t{shape.length} | (shape.anyFourth ? kAnyFourthMark : 0)) << 56};
    }
    std::uint64_t hash() const;
  };
  static_assert(KeyForm::kMaxStart < sizeof(std::uint64_t), "a start and its length in a word");
  static_assert(KeyForm::kMaxStart < Packed::kAnyFourthMark);

  // The qualifiers of a VIN that begins with `vinStart` (its first KeyForm::kMaxStart characters
  // or more; a shorter start leaves out the lengths it does not reach, as the empty start).
  explicit KeyQualifiers(std::string_view vinStart);

  // The VIN's first KeyForm::kMaxStart characters.
  std::string_view vinStart() const { return std::string_view(start_, size_); }
  // The VIN's start in the i-th shape of KeyForm::kShapes; one of more bytes than the VIN has
  // packs as no key's start does (all ones).
  const Packed& packed(std::size_t i) const { return packed_[i]; }
  std::uint64_t hash(std::size_t i) const { return hashes_[i]; }

 private:
  char start_[KeyForm::kMaxStart];
  std::size_t size_ = 0;
  Packed packed_[kCount];
  std::uint64_t hashes_[kCount];
};

}  // namespace gmvin
