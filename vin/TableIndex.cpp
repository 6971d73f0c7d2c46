#include "TableIndex.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <functional>
#include <mutex>
#include <span>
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

// Threads that help this one with one piece of work after another, started once for them all:
// a thread's start and end cost about as much as a step of the index's building.
class Helpers {
 public:
  // Starts up to `threads` - 1 helpers; as many as can be started.
  explicit Helpers(unsigned threads) {
    for (unsigned t = 1; t < threads; ++t) {
      try {
        threads_.emplace_back([this] { serve(); });
      } catch (const std::system_error&) {  // no thread to be had: the others take its share
        break;
      }
    }
  }
  ~Helpers() { stop(); }

  // Ends the helpers.
  void stop() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& thread : threads_)
      thread.join();
    threads_.clear();
  }

  Helpers(const Helpers&) = delete;
  Helpers& operator=(const Helpers&) = delete;

  // Calls `work(i)` for each i below `count`, on the helpers and this thread; then throws what
  // the first that failed threw.
  template <typename Work>
  void forEach(std::size_t count, Work work) {
    std::atomic<std::size_t> next{0};
    std::exception_ptr failure;
    std::atomic_flag failed;
    const std::function<void()> take = [&] {
      for (std::size_t i; (i = next.fetch_add(1)) < count;) {
        try {
          work(i);
        } catch (...) {
          if (!failed.test_and_set()) failure = std::current_exception();
          next = count;
        }
      }
    };
    {
      std::lock_guard lock(mutex_);
      job_ = &take;
      ++round_;
      busy_ = threads_.size();
    }
    wake_.notify_all();
    take();
    {
      std::unique_lock lock(mutex_);
      done_.wait(lock, [this] { return busy_ == 0; });
      job_ = nullptr;
    }
    if (failure) std::rethrow_exception(failure);
  }

 private:
  void serve() {
    std::size_t served = 0;  // the last round taken part in
    for (;;) {
      const std::function<void()>* job;
      {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [&] { return stopping_ || round_ != served; });
        if (stopping_) return;
        served = round_;
        job = job_;
      }
      (*job)();
      std::lock_guard lock(mutex_);
      if (--busy_ == 0) done_.notify_one();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_, done_;
  const std::function<void()>* job_ = nullptr;  // the work of this round
  std::size_t round_ = 0, busy_ = 0;            // busy_: helpers still at this round's work
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

// A number for each different text met, by the text: a table of open addressing, a power of two
// long and at most half full, in one piece of memory (a map of a node for each text costs the
// memory's system more, given back on many threads at once, than the lookups).
class TextNumbers {
 public:
  // The number kept for `text`, or the one `make()` answers, kept for it, where it is new. The
  // text must live as long as this.
  template <typename Make>
  std::uint32_t numberOf(std::string_view text, Make make) {
    if (2 * (used_ + 1) > slots_.size()) grow();
    const auto hash = static_cast<std::uint32_t>(std::hash<std::string_view>{}(text));
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = placeOf(hash, mask);; i = (i + 1) & mask) {
      Slot& slot = slots_[i];
      if (slot.number == kNone) {
        slot = Slot{text, make(), hash};
        ++used_;
        return slot.number;
      }
      if (slot.hash == hash && slot.text == text) return slot.number;
    }
  }

 private:
  static constexpr std::uint32_t kNone = UINT32_MAX;
  struct Slot {
    std::string_view text;
    std::uint32_t number = kNone, hash = 0;
  };
  void grow() {
    std::vector<Slot> old(std::max<std::size_t>(256, 2 * slots_.size()));
    old.swap(slots_);
    const std::size_t mask = slots_.size() - 1;
    for (const Slot& slot : old) {
      if (slot.number == kNone) continue;
      std::size_t i = placeOf(slot.hash, mask);
      while (slots_[i].number != kNone)
        i = (i + 1) & mask;
      slots_[i] = slot;
    }
  }
  std::vector<Slot> slots_;
  std::size_t used_ = 0;
};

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
struct TableIndex::PartKey {
  std::uint32_t base, value;  // in its part: the base's number + 1, the value's place in texts
  Start start;
  std::uint16_t firstYear, lastYear;
};
struct TableIndex::Part {
  using Key = PartKey;
  std::string_view section;
  std::string names;  // the bases, one after the other
  std::string texts;  // the values, each after its length (see textAt)
  std::vector<Text> bases;
  std::vector<std::uint32_t> baseKeys;     // the number of keys of each base
  std::vector<std::uint32_t> baseShapes;   // of each base: shapeBit() of its keys' starts
  std::span<Key> keys;                     // in the room of all parts' keys
  std::vector<std::uint32_t> baseNumbers;  // of its bases in bases_, + 1
  // What only the reading uses, given back with the part, once the index is built: memory given
  // back on one thread while others read stops them all (the system has every processor that
  // runs one forget the pages).
  TextNumbers valueNumbers;                                   // texts of the table
  std::unordered_map<std::string, std::uint32_t> baseByName;  // lower-cased base -> + 1
  std::string lowered;                                        // the key being read
};

void TableIndex::read(const DecodeTable& table, const DecodeTable::Piece& piece, PartKey* room,
                      Part& part) {
  part = Part{};
  part.section = piece.section;
  std::size_t keys = 0;
  std::string& lowered = part.lowered;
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
      const auto [known, added] = part.baseByName.try_emplace(
          std::string(parsed.base), static_cast<std::uint32_t>(part.bases.size() + 1));
      if (added) {
        part.bases.push_back(stored(part.names, parsed.base));
        part.baseKeys.push_back(0);
        part.baseShapes.push_back(0);
      }
      base = known->second;
    }
    const Start start = Start::of(parsed.start);
    ++part.baseKeys[base - 1];
    part.baseShapes[base - 1] |= shapeBit(start.shape());
    const std::uint32_t at =
        part.valueNumbers.numberOf(value, [&] { return storedValue(part.texts, value); });
    room[keys++] = {base, at, start, static_cast<std::uint16_t>(parsed.firstYear),
                    static_cast<std::uint16_t>(parsed.lastYear)};
  });
  part.keys = std::span<Part::Key>(room, keys);
}

TableIndex::TableIndex(const DecodeTable& table, unsigned threads)
    : sectionCount_(table.sectionCount()) {
  try {
    build(table, threads);
  } catch (const std::bad_alloc&) {
    // The helpers' own memory (their stacks, their allocators' arenas) may be what left too
    // little: built again on this thread alone.
    if (threads <= 1) throw;
    *this = TableIndex();
    sectionCount_ = table.sectionCount();
    build(table, 1);
  }
}

void TableIndex::build(const DecodeTable& table, unsigned threads) {
  // First the keys, bases and values of each piece, apart: on several threads, a large section
  // in several pieces, so that no thread reads much more than the others. A key met again is
  // left out when the variants are placed (the first entry of a key counts).
  const std::vector<DecodeTable::Piece> pieces =
      table.pieces(threads > 1 ? std::max<std::size_t>(1, table.textSize() / (2 * threads)) : 0);
  std::vector<Part> parts(pieces.size());
  Helpers helpers(std::min<std::size_t>(threads, pieces.size()));
  // The keys of all parts in one room, each part's after the room for those before: a few large
  // pages for them all, where the system has them, instead of a page fault every 170 keys on
  // each thread, which the threads would wait for one another to have.
  std::vector<std::size_t> roomAt(pieces.size() + 1);
  helpers.forEach(pieces.size(),
                  [&](std::size_t p) { roomAt[p + 1] = table.entryBound(pieces[p]); });
  for (std::size_t p = 0; p < pieces.size(); ++p)
    roomAt[p + 1] += roomAt[p];
  platform::LargeArray<Part::Key> room;
  room.reset(roomAt.back());
  helpers.forEach(parts.size(),
                  [&](std::size_t p) { read(table, pieces[p], room.get() + roomAt[p], parts[p]); });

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
    for (std::size_t i = 0; i < part.bases.size(); ++i) {
      const std::size_t b = part.baseNumbers[i] - 1;
      counts[b] += part.baseKeys[i];
      shapes[b] |= part.baseShapes[i];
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
  // Not filled here: each run of bases' places are marked free on the thread that places them,
  // so that their pages are first touched there, side by side.
  variants_.reset(total);
  std::size_t bits = 64;
  while (bits < 8 * keyCount)
    bits *= 2;
  held_.resize(bits / 64);

  // The bases of a section, in runs of about as many keys as a thread's share: each run's places
  // are its own, so that the runs are placed side by side, each going over its section's keys in
  // the order of the file and placing those of its bases.
  struct Run {
    std::size_t section, firstBase, endBase;
    std::size_t placed = 0;  // its different keys
  };
  std::vector<Run> placing;
  const std::size_t share = std::max<std::size_t>(4096, keyCount / (2 * std::max(threads, 1u)));
  for (std::size_t s = 0; s + 1 < sectionBases.size(); ++s) {
    std::size_t keys = 0;
    for (std::size_t b = sectionBases[s]; b < sectionBases[s + 1]; ++b) {
      if (keys == 0) placing.push_back({s, b, b});
      keys += counts[b];
      placing.back().endBase = b + 1;
      if (keys >= share) keys = 0;
    }
  }
  helpers.forEach(placing.size(), [&](std::size_t r) {
    Run& run = placing[r];
    const Places first = bases_[run.firstBase].places;
    const Places last = bases_[run.endBase - 1].places;
    std::fill(variants_.get() + first.first, variants_.get() + last.first + last.mask() + 1,
              Variant{kFree, 0, 0, 0});
    run.placed = 0;
    for (std::size_t p = sectionParts[run.section]; p < sectionParts[run.section + 1]; ++p) {
      const Part& part = parts[p];
      for (const Part::Key& k : part.keys) {
        const std::size_t number = part.baseNumbers[k.base - 1] - 1;
        if (number < run.firstBase || number >= run.endBase) continue;
        const Base& b = bases_[number];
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
        ++run.placed;
        variants_[at.first + i] =
            Variant{k.start.word, k.firstYear, k.lastYear, firstValue[p] + k.value};
      }
    }
  });
  for (const Run& run : placing)
    entryCount_ += run.placed;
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
