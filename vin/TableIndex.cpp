#include "TableIndex.h"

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
  // First every different key, as its base's number, its start and years, with the value's
  // number: `seen` finds a key again (the first entry of a key counts). The values by their
  // text, so that each is kept once.
  struct Key {
    std::uint32_t base, value;
    Start start;
    std::uint16_t firstYear, lastYear;
    bool same(const Key& k) const {
      return base == k.base && start == k.start && firstYear == k.firstYear &&
             lastYear == k.lastYear;
    }
    std::uint64_t hash() const {
      return start.hash() ^ base ^ (std::uint64_t{firstYear} << 32 | lastYear) * kPrime;
    }
  };
  std::vector<Key> keys;
  std::vector<std::uint32_t> seen(64);  // the number + 1 of a key, a power of two long, half full
  const auto seenAt = [&](const Key& key) -> std::uint32_t& {
    const std::size_t mask = seen.size() - 1;
    for (std::size_t i = placeOf(key.hash(), mask);; i = (i + 1) & mask) {
      const std::uint32_t number = seen[i];
      if (number == 0 || keys[number - 1].same(key)) return seen[i];
    }
  };
  std::unordered_map<std::string_view, std::uint32_t> valueNumbers;  // texts of `table`
  Text section{};
  std::string lowered;
  table.forEachEntry([&](std::string_view sectionName, std::string_view rawKey,
                         std::string_view value) {
    lowered.assign(rawKey);
    for (char& c : lowered)
      c = lower(c);
    const KeyForm::Key parsed = KeyForm::parse(lowered).key;
    const std::uint64_t hash = hashOf(sectionName, parsed.base);
    const std::size_t at = slotFor(hash, sectionName, parsed.base);
    std::uint32_t base = slots_[at].base;
    if (base == 0) {
      if (bases_.empty() || nameOf(section) != sectionName) section = stored(names_, sectionName);
      bases_.push_back({section, stored(names_, parsed.base), 0, 0});
      base = static_cast<std::uint32_t>(bases_.size());
      slots_[at] = Slot{static_cast<std::uint32_t>(hash), base};
      if (2 * bases_.size() > slots_.size()) grow();
    }
    const Key key{base, 0, Start::of(parsed.start), static_cast<std::uint16_t>(parsed.firstYear),
                  static_cast<std::uint16_t>(parsed.lastYear)};
    std::uint32_t& number = seenAt(key);
    if (number != 0) return;
    if (keys.size() >= kMaxEntries) throw TooLarge{};
    const auto [known, added] =
        valueNumbers.try_emplace(value, static_cast<std::uint32_t>(values_.size()));
    if (added) values_.push_back(stored(texts_, value));
    keys.push_back(key);
    keys.back().value = known->second;
    number = static_cast<std::uint32_t>(keys.size());
    if (2 * keys.size() > seen.size()) {
      seen.assign(seen.size() * 2, 0);
      for (std::size_t i = 0; i < keys.size(); ++i)
        seenAt(keys[i]) = static_cast<std::uint32_t>(i + 1);
    }
  });
  std::vector<std::uint32_t>().swap(seen);
  entryCount_ = keys.size();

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
    bases_[i].first = static_cast<std::uint32_t>(total);
    bases_[i].mask = static_cast<std::uint32_t>(places - 1);
    total += places;
  }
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
    std::size_t i = placeOf(hash, b.mask);
    while (marks_[b.first + i] != 0)
      i = (i + 1) & b.mask;
    variants_[b.first + i] = Variant{k.start.word, k.firstYear, k.lastYear, k.value};
    marks_[b.first + i] = markOf(hash);
  }
}

const TableIndex::Base* TableIndex::baseOf(std::string_view section, std::string_view base) const {
  const Slot& slot = slots_[slotFor(hashOf(section, base), section, base)];
  return slot.base == 0 ? nullptr : &bases_[slot.base - 1];
}

template <typename Visit>
void TableIndex::forEachOfStart(const Base& base, const Start& wanted, std::uint64_t hash,
                                Visit visit) const {
  const std::size_t bit = heldBit(hash);
  if ((held_[bit / 64] >> (bit % 64) & 1) == 0) return;
  const std::uint8_t mark = markOf(hash);
  const std::uint8_t* marks = marks_.data() + base.first;
  for (std::size_t i = placeOf(hash, base.mask);; i = (i + 1) & base.mask) {
    if (marks[i] == 0) return;
    if (marks[i] != mark) continue;
    const Variant& v = variants_[base.first + i];
    if (v.start == wanted.word && !visit(v)) return;
  }
}

std::optional<std::string> TableIndex::find(std::string_view section, std::string_view key) const {
  const KeyForm::Key parsed = KeyForm::parse(key).key;
  const Base* base = baseOf(section, parsed.base);
  if (base == nullptr) return std::nullopt;
  const Start start = Start::of(parsed.start);
  std::optional<std::string> found;
  forEachOfStart(*base, start, start.hash(), [&](const Variant& v) {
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
  if (key.empty() || key.find_first_of("@/") != std::string_view::npos) {
    return TableLookup::findQualified(section, key, qualifiers, year);
  }
  const Base* base = baseOf(section, key);
  if (base == nullptr) return std::nullopt;
  // The keys with years of the longest start that has one win over all others; failing them, the
  // key without years of the longest start.
  const Variant* withYears = nullptr;
  const Variant* without = nullptr;
  std::size_t withoutAt = 0;
  for (std::size_t i = 0; i < KeyQualifiers::kCount && withYears == nullptr; ++i) {
    forEachOfStart(*base, qualifiers.packed(i), qualifiers.hash(i), [&](const Variant& v) {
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
