#include "TableIndex.h"

#include <array>
#include <cstring>
#include <unordered_map>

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

// A byte of a qualifier's hash, never 0, kept beside each variant's place.
std::uint8_t markOf(std::uint64_t hash) {
  const auto mark = static_cast<std::uint8_t>(mixed(hash) >> 56);
  return mark == 0 ? 1 : mark;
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

}  // namespace

std::uint64_t TableIndex::hashOf(std::string_view section, std::string_view base) {
  // FNV-1a over both names lower-cased, with a byte between them that no UTF-8 text holds.
  std::uint64_t hash = kBasis;
  for (char c : section)
    hash = (hash ^ static_cast<unsigned char>(lower(c))) * kPrime;
  hash = (hash ^ 0xFF) * kPrime;
  for (char c : base)
    hash = (hash ^ static_cast<unsigned char>(lower(c))) * kPrime;
  return hash;
}

TableIndex::Text TableIndex::stored(std::string& texts, std::string_view text) {
  if (text.size() > UINT32_MAX - texts.size()) throw TooLarge{};
  const Text piece{static_cast<std::uint32_t>(texts.size()),
                   static_cast<std::uint32_t>(text.size())};
  texts.append(text);
  return piece;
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

void TableIndex::grow() {
  std::vector<Slot> old(slots_.size() * 2);
  old.swap(slots_);
  for (const Slot& slot : old) {
    if (slot.base == 0) continue;
    const Base& b = bases_[slot.base - 1];
    slots_[slotFor(hashOf(nameOf(b.section), nameOf(b.base)), nameOf(b.section), nameOf(b.base))] =
        slot;
  }
}

TableIndex::TableIndex(const DecodeTable& table) : sectionCount_(table.sectionCount()) {
  slots_.resize(64);
  // First every key, as its base's number, its start and years, with the value's number; the
  // values by their text, so that each is kept once. A key met again is left out when the
  // variants are placed (the first entry of a key counts).
  struct Key {
    std::uint32_t base, value;
    Start start;
    std::uint16_t firstYear, lastYear;
  };
  std::vector<Key> keys;
  std::unordered_map<std::string_view, std::uint32_t> valueNumbers;  // texts of `table`
  Text section{};
  std::string lowered;
  std::uint32_t base = 0;  // of the entry before: the entries of a base mostly follow one another
  table.forEachEntry(
      [&](std::string_view sectionName, std::string_view rawKey, std::string_view value) {
        lowered.assign(rawKey);
        for (char& c : lowered)
          c = lower(c);
        const KeyForm::Key parsed = KeyForm::parse(lowered).key;
        if (base == 0 || nameOf(bases_[base - 1].base) != parsed.base ||
            nameOf(bases_[base - 1].section) != sectionName) {
          const std::uint64_t hash = hashOf(sectionName, parsed.base);
          const std::size_t at = slotFor(hash, sectionName, parsed.base);
          base = slots_[at].base;
          if (base == 0) {
            if (bases_.empty() || nameOf(section) != sectionName)
              section = stored(names_, sectionName);
            bases_.push_back({section, stored(names_, parsed.base), {}});
            base = static_cast<std::uint32_t>(bases_.size());
            slots_[at] = Slot{static_cast<std::uint32_t>(hash), base};
            if (2 * bases_.size() > slots_.size()) grow();
          }
        }
        const auto [known, added] =
            valueNumbers.try_emplace(value, static_cast<std::uint32_t>(values_.size()));
        if (added) values_.push_back(stored(texts_, value));
        keys.push_back({base, known->second, Start::of(parsed.start),
                        static_cast<std::uint16_t>(parsed.firstYear),
                        static_cast<std::uint16_t>(parsed.lastYear)});
      });

  // Then the variants of each base, in as many places as twice their number, rounded up to a
  // power of two; those of one start in the order of the file, as a probe meets them.
  std::vector<std::uint32_t> counts(bases_.size());
  for (const Key& k : keys)
    ++counts[k.base - 1];
  std::size_t total = 0;
  for (std::size_t i = 0; i < bases_.size(); ++i) {
    std::size_t places = 2;
    while (places < 2 * counts[i])
      places *= 2;
    bases_[i].places = {static_cast<std::uint32_t>(total), static_cast<std::uint32_t>(places - 1)};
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
  variants_.resize(total);
  marks_.resize(total);
  std::size_t bits = 64;
  while (bits < 8 * keys.size())
    bits *= 2;
  held_.resize(bits / 64);
  for (const Key& k : keys) {
    const Base& b = bases_[k.base - 1];
    const std::uint64_t hash = k.start.hash();
    const std::size_t bit = heldBit(hash);
    held_[bit / 64] |= std::uint64_t{1} << (bit % 64);
    const Places at = b.places;
    const std::uint8_t mark = markOf(hash);
    std::size_t i = placeOf(hash, at.mask);
    bool again = false;  // a key of the same start and years placed before
    for (; marks_[at.first + i] != 0 && !again; i = (i + 1) & at.mask) {
      const Variant& v = variants_[at.first + i];
      again = marks_[at.first + i] == mark && v.start == k.start.word &&
              v.firstYear == k.firstYear && v.lastYear == k.lastYear;
    }
    if (again) continue;
    if (++entryCount_ > kMaxEntries) throw TooLarge{};
    variants_[at.first + i] = Variant{k.start.word, k.firstYear, k.lastYear, k.value};
    marks_[at.first + i] = mark;
  }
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
  const std::uint8_t mark = markOf(hash);
  const std::uint8_t* marks = marks_.data() + places.first;
  for (std::size_t i = placeOf(hash, places.mask);; i = (i + 1) & places.mask) {
    if (marks[i] == 0) return;
    if (marks[i] != mark) continue;
    const Variant& v = variants_[places.first + i];
    if (v.start == wanted.word && !visit(v)) return;
  }
}

std::optional<std::string> TableIndex::find(std::string_view section, std::string_view key) const {
  const KeyForm::Key parsed = KeyForm::parse(key).key;
  const Places places = placesOf(section, parsed.base);
  if (places.mask == 0) return std::nullopt;
  const Start start = Start::of(parsed.start);
  std::optional<std::string> found;
  forEachOfStart(places, start, start.hash(), [&](const Variant& v) {
    if (v.firstYear != parsed.firstYear || v.lastYear != parsed.lastYear) return true;
    found = std::string(textOf(values_[v.value]));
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
  const Places places = placesOf(section, key);
  if (places.mask == 0) return std::nullopt;
  // The keys with years of the longest start that has one win over all others; failing them, the
  // key without years of the longest start.
  const Variant* withYears = nullptr;
  const Variant* without = nullptr;
  std::size_t withoutAt = 0;
  for (std::size_t i = 0; i < KeyQualifiers::kCount && withYears == nullptr; ++i) {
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
    if (withYears != nullptr) return Found{i, std::string(textOf(values_[withYears->value]))};
  }
  if (without == nullptr) return std::nullopt;
  return Found{KeyQualifiers::kCount + withoutAt, std::string(textOf(values_[without->value]))};
}

}  // namespace gmvin
