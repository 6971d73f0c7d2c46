#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "DecodeTable.h"
#include "TableLookup.h"
#include "platform/Env.h"

namespace gmvin {

// A decode table indexed once for many lookups: every entry of the first section of each name,
// by section and key, to the value that DecodeTable::find answers for it. Nothing changes it once
// built, so any number of threads may share one.
//
// A key is read as its base and its qualifier (KeyForm: "C@1988-1998/1GCEC14" is "C", the years
// 1988 to 1998 and the start "1GCEC14"). The index finds a section's base once, then the keys of
// each start among that base's few, so that the qualified keys a decoder asks for one field
// (findQualified) cost a few memory accesses, whatever the size of the table.
class TableIndex : public TableLookup {
 public:
  // More entries than a table this program reads ever holds (the shipped one has about 100,000);
  // beyond it, building fails with TooLarge rather than use gigabytes.
  static constexpr std::size_t kMaxEntries = std::size_t{1} << 24;

  struct TooLarge {};

  // Indexes every entry of `table`; the index keeps its own copy of the texts, so `table` may
  // go afterwards. The sections are read on up to `threads` threads (this one among them), the
  // answers the same for any number; should memory run out on several, on this one alone.
  // Throws TooLarge past kMaxEntries different keys.
  explicit TableIndex(const DecodeTable& table, unsigned threads = 1);

  // Answers exactly as DecodeTable::find answers for the table that the index was built from.
  std::optional<std::string> find(std::string_view section, std::string_view key) const override;

  // The same answer as find() for each of `keys` in turn; the base is looked up once for keys
  // in a row that share it.
  std::optional<Found> findFirst(std::string_view section,
                                 std::span<const std::string_view> keys) const override;

  // The key KeyForm prefers for the VIN: `key` is looked up once, then each start of
  // `qualifiers` in the form it holds them in.
  std::optional<Found> findQualified(std::string_view section, std::string_view key,
                                     const KeyQualifiers& qualifiers,
                                     std::optional<int> year) const override;

  // findQualified(), the value a view of the index's own texts (`scratch` is used only for a
  // `key` that holds a qualifier).
  std::optional<FoundText> findQualifiedText(std::string_view section, std::string_view key,
                                             const KeyQualifiers& qualifiers,
                                             std::optional<int> year,
                                             std::string& scratch) const override;

  // The number of sections of different names in the table, entries or not.
  std::size_t sectionCount() const { return sectionCount_; }

  // The number of different keys indexed, over all sections.
  std::size_t entryCount() const { return entryCount_; }

 private:
  struct Text {  // a piece of names_ or texts_
    std::uint32_t at, size;
  };
  using Start = KeyQualifiers::Packed;
  // One key of a base: its start, its years (0 for none) and where its value stands in texts_.
  // The variants of a base are a small hash table of their own by start, a power of two long and
  // at most half full, the keys of one start in the order of the file; a free place holds the
  // start kFree, which no key has. A lookup reads the variant, then the text it names: nothing
  // in between.
  struct Variant {
    std::uint64_t start;  // the start's word
    std::uint16_t firstYear, lastYear;
    std::uint32_t value;  // where the value stands in texts_ (see textAt)
  };
  static_assert(sizeof(Variant) == 16, "four variants to a line of the processor's cache");
  // The start of a free place: a length byte no packed start has (at most kMaxStart, with or
  // without Start::kAnyFourthMark, or all ones for a length that the VIN does not reach).
  static constexpr std::uint64_t kFree = std::uint64_t{0xFE} << 56;
  // Where the variants of one base lie: variants_[first, first + mask() + 1), 2^`log` places; a
  // `log` of 0 for a base that is not there. `shapes` has bit i set where some key of the base
  // has a start of KeyForm::kShapes[i]: a lookup asks for no other start, nor looks at the bit of
  // held_ (a table without "?" in its starts costs no lookup of those shapes).
  struct Places {
    std::uint32_t first = 0;
    std::uint32_t log : 6 = 0;
    std::uint32_t shapes : KeyQualifiers::kCount = 0;
    std::size_t mask() const { return (std::size_t{1} << log) - 1; }
  };
  static_assert(sizeof(Places) == 8 && KeyQualifiers::kCount <= 26);
  // The bit of `shapes` of a start of `shape`.
  static constexpr std::uint32_t shapeBit(KeyForm::Shape shape) {
    return std::uint32_t{1} << KeyForm::shapeNumber(shape);
  }
  // One base of one section.
  struct Base {
    Text section, base;  // both lower-cased
    Places places;
  };
  // The bases of one or two letters or digits of a section whose name packs into a word (as a
  // start does, KeyQualifiers::Packed): the keys that a VIN's fields ask for, found by their
  // characters without a hash of their texts. `one` and `two` are where the section's bases of
  // one and of two characters begin in direct_ (kNone for none).
  struct Directory {
    std::uint64_t name = 0;
    std::uint32_t one = kNone, two = kNone;
    bool taken() const { return one != kNone || two != kNone; }
  };
  static constexpr std::uint32_t kNone = UINT32_MAX;
  struct Slot {              // of bases_, open addressing
    std::uint32_t hash = 0;  // the low bits of the base's hash
    std::uint32_t base = 0;  // its number + 1; 0 for an empty slot
  };
  // The entries of a piece of a section, read apart from the others' (see Part in the source),
  // and one key of them.
  struct Part;
  struct PartKey;
  TableIndex() = default;
  // Indexes `table` on up to `threads` threads (see the constructor).
  void build(const DecodeTable& table, unsigned threads);
  // Reads the entries of `piece` of `table` into `part`, its keys into `room` (room for
  // DecodeTable::entryBound(piece) of them).
  static void read(const DecodeTable& table, const DecodeTable::Piece& piece, PartKey* room,
                   Part& part);
  static std::uint64_t hashOf(std::string_view section, std::string_view base);
  // The value that stands at `at` of texts_: its length in four bytes, then its bytes.
  std::string_view textAt(std::uint32_t at) const {
    std::uint32_t size;
    std::memcpy(&size, texts_.data() + at, sizeof size);
    return std::string_view(texts_.data() + at + sizeof size, size);
  }
  std::string_view nameOf(Text name) const {
    return std::string_view(names_).substr(name.at, name.size);
  }
  // Appends `text` to `texts`.
  static Text stored(std::string& texts, std::string_view text);
  // Appends `text` to `texts` after its length (see textAt): where it stands.
  static std::uint32_t storedValue(std::string& texts, std::string_view text);
  // The number of the slot of `section` and `base` (any letter case): the one that holds it, or
  // the empty one where it would go.
  std::size_t slotFor(std::uint64_t hash, std::string_view section, std::string_view base) const;
  // The places of the base of `section` and `base` (any letter case); a mask of 0 where there is
  // none. A section and a base of the form of a Directory's are found there.
  Places placesOf(std::string_view section, std::string_view base) const;
  // Notes `base` in its section's Directory, if it has one.
  void direct(const Base& base);
  // Calls `visit(variant)` for each variant in `places` of the start `wanted`, whose hash is
  // `hash`, in the order of the file, until it answers false.
  template <typename Visit>
  void forEachOfStart(Places places, const Start& wanted, std::uint64_t hash, Visit visit) const;

  std::string names_;  // every section name and base, one after the other
  std::string texts_;  // every different value, each after its length (see textAt)
  std::vector<Base> bases_;
  std::vector<Slot> slots_;  // a power of two long and at most half full
  platform::LargeArray<Variant> variants_;
  // The Directories of sections, by their packed name: a power of two long and at most half full.
  std::vector<Directory> directories_;
  std::vector<Places> direct_;  // of every Directory
  // A bit for the hash of every start that some key of the table has, whatever its base (8 bits
  // a key): most of the starts a VIN's field asks for are in no key of the shipped table, and
  // this passes over them without a look at the variants.
  std::vector<std::uint64_t> held_;
  std::size_t heldBit(std::uint64_t hash) const {
    return static_cast<std::size_t>(hash ^ hash >> 29) & (64 * held_.size() - 1);
  }
  std::size_t sectionCount_ = 0;
  std::size_t entryCount_ = 0;
};

}  // namespace gmvin
