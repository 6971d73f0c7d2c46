#pragma once

#include <array>
#include <atomic>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "PositionDecoder.h"
#include "platform/Env.h"

namespace gmvin {

// Remembers the formatted middle part of the records of VINs that passed (RecordWriter's
// writeFields), by the positions it depends on, for every decoding thread of a run together.
// The decoder's texts but the sequential number come from the positions it looks up alone
// (PositionDecoder::kLookedUpPositions: 1 to 8, 10 and 11; the cache's key is made from that
// declaration)
// (position 9 serves the check; 12 to 17 are shown as they stand), so two VINs alike there
// share that part, and a list that repeats its models is written mostly without a decode.
//
// A text is kept when it is first offered while the cache is less than half full; after that,
// only from the second time its VIN's positions are offered (the first time they are noted), so
// that a list of VINs that never repeat cannot fill the other half. What is kept stays until the
// cache goes: once the budget is spent, nothing more is kept. So the cache never thrashes, and
// it does the same for any number of threads. Every member may be called from any thread at any
// time; a text found stays valid as long as the cache.
class FieldCache {
 public:
  explicit FieldCache(std::size_t budgetBytes);
  ~FieldCache();
  FieldCache(const FieldCache&) = delete;
  FieldCache& operator=(const FieldCache&) = delete;

  // The text kept for the 17-byte `vin`, or nothing.
  std::optional<std::string_view> find(std::string_view vin) const;

  // Offers `text` for the 17-byte `vin`: kept when the budget allows, no text is kept for its
  // positions yet, and the cache is less than half full or they were offered before.
  void offer(std::string_view vin, std::string_view text);

 private:
  // The characters of the looked-up positions, in order: the first eight as one word, the rest
  // beside them.
  static constexpr std::size_t kKeyBytes = std::popcount(PositionDecoder::kLookedUpPositions);
  static_assert(kKeyBytes <= 16, "a key is two words at most");
  static constexpr std::size_t kRestBytes = kKeyBytes > 8 ? kKeyBytes - 8 : 0;
  using Rest = std::array<char, kRestBytes>;
  struct Key {
    std::uint64_t first;
    Rest rest;
  };
  static Key keyOf(std::string_view vin);
  static std::uint64_t hashOf(const Key& key);

  // A kept text, with the rest of the key it is for; its bytes follow it in one allocation.
  struct Entry {
    Rest rest;
    std::size_t size;
    const char* text() const { return reinterpret_cast<const char*>(this + 1); }
  };
  // The key's first word in the slot itself, so that a lookup reads the entry only for a VIN
  // alike there. A slot is claimed by that word first and given its entry after.
  struct Slot {
    std::atomic<std::uint64_t> first{0};  // 0: free (no VIN has NUL bytes)
    std::atomic<const Entry*> entry{nullptr};
  };

  const std::size_t budget_;
  std::atomic<std::size_t> used_{0};
  const std::size_t mask_;  // slots - 1
  // The slots, then seen_: megabytes, made at every start of a run, in large pages where there
  // are.
  platform::LargeBuffer memory_;
  Slot* const slots_;
  // The hashes of positions offered once, by the low bits of their hash: a later offer whose
  // hash is already there is a second sighting. Overwritten freely; a lost note costs one more
  // decode at most.
  std::atomic<std::uint32_t>* const seen_;
};

}  // namespace gmvin
