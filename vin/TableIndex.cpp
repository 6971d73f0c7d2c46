#include "TableIndex.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <exception>
#include <system_error>
#include <thread>
#include <unordered_map>

#include "AsciiCase.h"
#include "DecodeTable.h"
#include "HashMix.h"
#include "TableNames.h"

namespace gmvin {
namespace {

constexpr std::uint64_t kBasis = 0xCBF29CE484222325ULL, kPrime = 0x100000001B3ULL;  // FNV's

using TableNames::equalIgnoringCase;
using TableNames::lower;

using HashMix::mixed;

// The place of a hash among `mask` + 1 (a power of two): its high bits, well mixed.
std::size_t placeOf(std::uint64_t hash, std::size_t mask) {
  return static_cast<std::size_t>(mixed(hash) >> 32) & mask;
}

// The number of a character of a direct base (see Directory), or 255 for another.
constexpr std::array<std::uint8_t, 256> kCharacterNumber = [] {
  std::array<std::uint8_t, 256> number{};
  number.fill(255);
  for (int c = 0; c < 10; ++c)
    number['0' + c] = static_cast<std::uint8_t>(c);
  for (int c = 0; c < 26; ++c)
    number['a' + c] = number['A' + c] = static_cast<std::uint8_t>(10 + c);
  return number;
}();

// The characters of a direct base: 0-9, then a-z in either case.
constexpr std::uint32_t kCharacters = 36;

// The place in its block of direct_ of a base of one or two characters, or kNotDirect for any
// other base.
constexpr std::uint32_t kNotDirect = UINT32_MAX;
std::uint32_t directNumber(std::string_view base) {
  if (base.size() == 1) {
    const std::uint32_t a = kCharacterNumber[static_cast<unsigned char>(base[0])];
    return a == 255 ? kNotDirect : a;
  }
  if (base.size() != 2) return kNotDirect;
  const std::uint32_t a = kCharacterNumber[static_cast<unsigned char>(base[0])];
  const std::uint32_t b = kCharacterNumber[static_cast<unsigned char>(base[1])];
  return a == 255 || b == 255 ? kNotDirect : a * kCharacters + b;
}

// Calls `work(i)` for each i below `count` on up to `threads` threads, this one among them. Work
// that failed on another thread (a thread's own memory is the first to run out) is done again
// on this one, where what it throws is thrown; `work(i)` starts afresh each time.
template <typename Work>
void onThreads(std::size_t count, unsigned threads, Work work) {
  std::vector<char> failed(count, 0);
  std::atomic<std::size_t> next{0};
  const auto take = [&] {
    for (std::size_t i; (i = next.fetch_add(1)) < count;) {
      try {
        work(i);
      } catch (...) {
        failed[i] = 1;
      }
    }
  };
  std::vector<std::thread> helpers;
  for (std::size_t t = 1; t < std::min<std::size_t>(threads, count); ++t) {
    try {
      helpers.emplace_back(take);
    } catch (const std::system_error&) {  // no thread to be had: the others take its share
      break;
    }
  }
  take();
  for (std::thread& helper : helpers)
    helper.join();
  for (std::size_t i = 0; i < count; ++i) {
    if (failed[i] != 0) work(i);
  }
}

}  // namespace

std::uint64_t TableIndex::hashOf(std::string_view section, std::string_view base) {
  // Both names lower-cased eight bytes at a time, each word mixed into the hash, then the name's
  // length, which keeps a section and a base apart however the bytes fall.
  std::uint64_t hash = kBasis;
  const auto add = [&hash](std::string_view name) {
    std::size_t at = 0;
    for (; at + 8 <= name.size(); at += 8) {
      std::uint64_t word;
      std::memcpy(&word, name.data() + at, sizeof word);
      hash = (hash ^ AsciiCase::lowerBytes(word)) * kPrime;
      hash ^= hash >> 29;
    }
    std::uint64_t word = 0;
    for (std::size_t i = 0; at + i < name.size(); ++i)
      word |= std::uint64_t{static_cast<unsigned char>(name[at + i])} << (8 * i);
    hash = (hash ^ AsciiCase::lowerBytes(word)) * kPrime;
    hash = (hash ^ hash >> 29 ^ name.size()) * kPrime;
  };
  add(section);
  add(base);
  return hash ^ hash >> 32;
}

TableIndex::Text TableIndex::stored(std::string& texts, std::string_view text) {
  if (text.size() > UINT32_MAX - texts.size()) throw TooLarge{};
  const Text piece{static_cast<std::uint32_t>(texts.size()),
                   static_cast<std::uint32_t>(text.size())};
  texts.append(text);
  return piece;
}

std::uint32_t TableIndex::storedValue(std::string& texts, std::string_view text) {
  const auto size = static_cast<std::uint32_t>(text.size());
  if (text.size() > UINT32_MAX - sizeof size - texts.size()) throw TooLarge{};
  const auto at = static_cast<std::uint32_t>(texts.size());
  texts.append(reinterpret_cast<const char*>(&size), sizeof size);
  texts.append(text);
  return at;
}

std::size_t TableIndex::slotFor(std::uint64_t hash, std::string_view section,
                                std::string_view base) const {
  const std::size_t mask = slots_.size() - 1;
  const auto tag = static_cast<std::uint32_t>(hash);
  // The low bits, kept in the slot, pass over most other bases without a look at their texts.
  for (std::size_t i = placeOf(hash, mask);; i = (i + 1) & mask) {
    const Slot& slot = slots_[i];
    if (slot.base == 0) return i;
    if (slot.hash != tag) continue;
    const Base& b = bases_[slot.base - 1];
    if (equalIgnoringCase(base, nameOf(b.base)) && equalIgnoringCase(section, nameOf(b.section))) {
      return i;
    }
  }
}

// The keys of a piece of a section as its base's number, its start and years, with where its
// value stands in the piece's texts; its bases, lower-cased, and its values, each kept once.
struct TableIndex::Part {
  struct Key {
    std::uint32_t base, value;  // in this part: the base's number + 1, the value's place in texts
    Start start;
    std::uint16_t firstYear, lastYear;
  };
  std::string_view section;
  std::string names;  // the bases, one after the other
  std::string texts;  // the values, each after its length (see textAt)
  std::vector<Text> bases;
  std::vector<Key> keys;
  std::vector<std::uint32_t> baseNumbers;  // of its bases in bases_, + 1
  std::size_t placed = 0;                  // its different keys
};

void TableIndex::read(const DecodeTable& table, const DecodeTable::Piece& piece, Part& part) {
  part = Part{};
  part.section = piece.section;
  std::unordered_map<std::string_view, std::uint32_t> valueNumbers;  // texts of `table`
  std::unordered_map<std::string, std::uint32_t> baseNumbers;        // lower-cased base -> + 1
  std::string lowered;
  std::uint32_t base = 0;  // of the entry before: the entries of a base mostly follow one another
  table.forEachEntryIn(piece, [&](std::string_view, std::string_view rawKey,
                                  std::string_view value) {
    lowered.assign(rawKey);
    for (char& c : lowered)
      c = lower(c);
    const KeyForm::Key parsed = KeyForm::parse(lowered).key;
    if (base == 0 ||
        std::string_view(part.names).substr(part.bases[base - 1].at, part.bases[base - 1].size) !=
            parsed.base) {
      const auto [known, added] = baseNumbers.try_emplace(
          std::string(parsed.base), static_cast<std::uint32_t>(part.bases.size() + 1));
      if (added) part.bases.push_back(stored(part.names, parsed.base));
      base = known->second;
    }
    const auto [known, added] = valueNumbers.try_emplace(value, 0);
    if (added) known->second = storedValue(part.texts, value);
    part.keys.push_back({base, known->second, Start::of(parsed.start),
                         static_cast<std::uint16_t>(parsed.firstYear),
                         static_cast<std::uint16_t>(parsed.lastYear)});
  });
}

TableIndex::TableIndex(const DecodeTable& table, unsigned threads)
    : sectionCount_(table.sectionCount()) {
  // First the keys, bases and values of each piece, apart: on several threads, a large section
  // in several pieces, so that no thread reads much more than the others. A key met again is
  // left out when the variants are placed (the first entry of a key counts).
  const std::vector<DecodeTable::Piece> pieces =
      table.pieces(threads > 1 ? std::max<std::size_t>(1, table.textSize() / (2 * threads)) : 0);
  std::vector<Part> parts(pieces.size());
  onThreads(parts.size(), threads, [&](std::size_t p) { read(table, pieces[p], parts[p]); });

  // Then the parts one after another: their bases in the table of bases (a base in several
  // pieces of its section once), their texts and value numbers moved past those of the parts
  // before. The bases of a section stand together in bases_, as its pieces follow one another.
  std::size_t keyCount = 0, baseCount = 0;
  for (const Part& part : parts)
    baseCount += part.bases.size();
  std::size_t slots = 64;
  while (slots < 2 * baseCount + 2)
    slots *= 2;
  slots_.resize(slots);
  bases_.reserve(baseCount);
  std::vector<std::uint32_t> firstValue(parts.size());  // where a part's texts begin in texts_
  // The sections: where their parts and bases begin, parts.size() and bases_.size() at the end.
  std::vector<std::size_t> sectionParts, sectionBases;
  Text section{};
  for (std::size_t p = 0; p < parts.size(); ++p) {
    Part& part = parts[p];
    keyCount += part.keys.size();
    if (p == 0 || part.section != parts[p - 1].section) {
      sectionParts.push_back(p);
      sectionBases.push_back(bases_.size());
      section = stored(names_, part.section);
    }
    const Text names = stored(names_, part.names);
    part.baseNumbers.reserve(part.bases.size());
    for (const Text b : part.bases) {
      const std::string_view name = std::string_view(part.names).substr(b.at, b.size);
      const std::uint64_t hash = hashOf(part.section, name);
      const std::size_t at = slotFor(hash, part.section, name);
      if (slots_[at].base == 0) {
        bases_.push_back({section, {names.at + b.at, b.size}, {}});
        slots_[at] =
            Slot{static_cast<std::uint32_t>(hash), static_cast<std::uint32_t>(bases_.size())};
      }
      part.baseNumbers.push_back(slots_[at].base);
    }
    firstValue[p] = stored(texts_, part.texts).at;
  }
  sectionParts.push_back(parts.size());
  sectionBases.push_back(bases_.size());

  // Then the variants of each base, in as many places as twice their number, rounded up to a
  // power of two; those of one start in the order of the file, as a probe meets them.
  std::vector<std::uint32_t> counts(bases_.size());
  std::vector<std::uint32_t> shapes(bases_.size());
  for (const Part& part : parts) {
    for (const Part::Key& k : part.keys) {
      const std::size_t b = part.baseNumbers[k.base - 1] - 1;
      ++counts[b];
      shapes[b] |= shapeBit(k.start.shape());
    }
  }
  std::size_t total = 0;
  for (std::size_t i = 0; i < bases_.size(); ++i) {
    std::uint32_t log = 1;
    while ((std::size_t{1} << log) < 2 * counts[i])
      ++log;
    bases_[i].places = {static_cast<std::uint32_t>(total), log, shapes[i]};
    const std::size_t places = std::size_t{1} << log;
    total += places;
  }
  // At most as many Directories as runs of bases of one section.
  std::size_t runs = 0;
  for (std::size_t i = 0; i < bases_.size(); ++i)
    runs += i == 0 || bases_[i].section.at != bases_[i - 1].section.at;
  std::size_t directories = 8;
  while (directories < 2 * runs)
    directories *= 2;
  directories_.resize(directories);
  for (const Base& b : bases_)
    direct(b);
  if (total > UINT32_MAX) throw TooLarge{};
  // Not filled here: each section's places are marked free on the thread that places it, so that
  // their pages are first touched there, side by side.
  variants_.reset(new Variant[total]);
  std::size_t bits = 64;
  while (bits < 8 * keyCount)
    bits *= 2;
  held_.resize(bits / 64);
  // The bases of a section have places of their own, so that the sections are placed side by
  // side, the pieces of each in the order of the file.
  onThreads(sectionParts.size() - 1, threads, [&](std::size_t s) {
    if (sectionBases[s] == sectionBases[s + 1]) return;
    const Places first = bases_[sectionBases[s]].places;
    const Places last = bases_[sectionBases[s + 1] - 1].places;
    std::fill(variants_.get() + first.first, variants_.get() + last.first + last.mask() + 1,
              Variant{kFree, 0, 0, 0});
    for (std::size_t p = sectionParts[s]; p < sectionParts[s + 1]; ++p) {
      Part& part = parts[p];
      part.placed = 0;
      for (const Part::Key& k : part.keys) {
        const Base& b = bases_[part.baseNumbers[k.base - 1] - 1];
        const std::uint64_t hash = k.start.hash();
        const std::size_t bit = heldBit(hash);
        std::atomic_ref<std::uint64_t>(held_[bit / 64])
            .fetch_or(std::uint64_t{1} << (bit % 64), std::memory_order_relaxed);
        const Places at = b.places;
        std::size_t i = placeOf(hash, at.mask());
        bool again = false;  // a key of the same start and years placed before
        for (; variants_[at.first + i].start != kFree && !again; i = (i + 1) & at.mask()) {
          const Variant& v = variants_[at.first + i];
          again = v.start == k.start.word && v.firstYear == k.firstYear && v.lastYear == k.lastYear;
        }
        if (again) continue;
        ++part.placed;
        variants_[at.first + i] =
            Variant{k.start.word, k.firstYear, k.lastYear, firstValue[p] + k.value};
      }
    }
  });
  for (const Part& part : parts)
    entryCount_ += part.placed;
  if (entryCount_ > kMaxEntries) throw TooLarge{};
}

void TableIndex::direct(const Base& b) {
  const std::string_view section = nameOf(b.section);
  const std::uint32_t number = directNumber(nameOf(b.base));
  if (section.size() > KeyForm::kMaxStart || number == kNotDirect) return;
  const std::uint64_t name = Start::of(section).word;
  const std::size_t mask = directories_.size() - 1;
  std::size_t i = placeOf(name, mask);
  while (directories_[i].taken() && directories_[i].name != name)
    i = (i + 1) & mask;
  Directory& d = directories_[i];
  d.name = name;
  const bool one = nameOf(b.base).size() == 1;
  std::uint32_t& block = one ? d.one : d.two;
  if (block == kNone) {
    block = static_cast<std::uint32_t>(direct_.size());
    direct_.resize(direct_.size() + (one ? kCharacters : kCharacters * kCharacters));
  }
  direct_[block + number] = b.places;
}

TableIndex::Places TableIndex::placesOf(std::string_view section, std::string_view base) const {
  const std::uint32_t number = directNumber(base);
  if (number != kNotDirect && section.size() <= KeyForm::kMaxStart) {
    const std::uint64_t name = Start::of(section).word;
    const std::size_t mask = directories_.size() - 1;
    for (std::size_t i = placeOf(name, mask);; i = (i + 1) & mask) {
      const Directory& d = directories_[i];
      if (!d.taken()) return Places{};
      if (d.name == name) {
        const std::uint32_t block = base.size() == 1 ? d.one : d.two;
        return block == kNone ? Places{} : direct_[block + number];
      }
    }
  }
  const Slot& slot = slots_[slotFor(hashOf(section, base), section, base)];
  return slot.base == 0 ? Places{} : bases_[slot.base - 1].places;
}

template <typename Visit>
void TableIndex::forEachOfStart(Places places, const Start& wanted, std::uint64_t hash,
                                Visit visit) const {
  const std::size_t bit = heldBit(hash);
  if ((held_[bit / 64] >> (bit % 64) & 1) == 0) return;
  const Variant* variants = variants_.get() + places.first;
  for (std::size_t i = placeOf(hash, places.mask());; i = (i + 1) & places.mask()) {
    const Variant& v = variants[i];
    if (v.start == wanted.word) {
      if (!visit(v)) return;
    } else if (v.start == kFree) {
      return;
    }
  }
}

std::optional<std::string> TableIndex::find(std::string_view section, std::string_view key) const {
  const KeyForm::Key parsed = KeyForm::parse(key).key;
  const Places places = placesOf(section, parsed.base);
  if (places.log == 0 || (places.shapes & shapeBit(KeyForm::shapeOf(parsed.start))) == 0) {
    return std::nullopt;
  }
  const Start start = Start::of(parsed.start);
  std::optional<std::string> found;
  forEachOfStart(places, start, start.hash(), [&](const Variant& v) {
    if (v.firstYear != parsed.firstYear || v.lastYear != parsed.lastYear) return true;
    found = std::string(textAt(v.value));
    return false;
  });
  return found;
}

std::optional<TableLookup::Found> TableIndex::findFirst(
    std::string_view section, std::span<const std::string_view> keys) const {
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (std::optional<std::string> value = find(section, keys[i]))
      return Found{i, std::move(*value)};
  }
  return std::nullopt;
}

std::optional<TableLookup::Found> TableIndex::findQualified(std::string_view section,
                                                            std::string_view key,
                                                            const KeyQualifiers& qualifiers,
                                                            std::optional<int> year) const {
  if (key.empty() || KeyForm::qualifierAt(key) != std::string_view::npos) {
    return TableLookup::findQualified(section, key, qualifiers, year);
  }
  std::string unused;
  const std::optional<FoundText> found = findQualifiedText(section, key, qualifiers, year, unused);
  if (!found) return std::nullopt;
  return Found{found->index, std::string(found->value)};
}

std::optional<TableLookup::FoundText> TableIndex::findQualifiedText(std::string_view section,
                                                                    std::string_view key,
                                                                    const KeyQualifiers& qualifiers,
                                                                    std::optional<int> year,
                                                                    std::string& scratch) const {
  if (key.empty() || KeyForm::qualifierAt(key) != std::string_view::npos) {
    std::optional<Found> found = TableLookup::findQualified(section, key, qualifiers, year);
    if (!found) return std::nullopt;
    scratch = std::move(found->value);
    return FoundText{found->index, scratch};
  }
  const Places places = placesOf(section, key);
  if (places.log == 0) return std::nullopt;
  // The keys with years of the first shape of start (KeyForm::kShapes) that has one win over all
  // others; failing them, the key without years of the first shape.
  const Variant* withYears = nullptr;
  const Variant* without = nullptr;
  std::size_t withoutAt = 0;
  for (std::size_t i = 0; i < KeyQualifiers::kCount && withYears == nullptr; ++i) {
    if ((places.shapes >> i & 1) == 0) continue;
    forEachOfStart(places, qualifiers.packed(i), qualifiers.hash(i), [&](const Variant& v) {
      if (v.firstYear == 0) {
        if (without == nullptr) {
          without = &v;
          withoutAt = i;
        }
      } else if (year && v.firstYear <= *year && *year <= v.lastYear &&
                 (withYears == nullptr ||
                  v.lastYear - v.firstYear < withYears->lastYear - withYears->firstYear)) {
        withYears = &v;
      }
      return true;
    });
    if (withYears != nullptr) return FoundText{i, textAt(withYears->value)};
  }
  if (without == nullptr) return std::nullopt;
  return FoundText{KeyQualifiers::kCount + withoutAt, textAt(without->value)};
}

}  // namespace gmvin
