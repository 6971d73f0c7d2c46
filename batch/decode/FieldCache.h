#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace gmvin {

// Remembers the formatted middle part of the records of VINs that passed (RecordWriter's
// writeFields), by the positions it depends on, for every decoding thread of a run together.
// The decoder's texts but the sequential number come from positions 1 to 8, 10 and 11 alone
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
  // A kept text, with the positions 10 and 11 it is for; its bytes follow it in one allocation.
  struct Entry {
    std::uint16_t positions10and11;
    std::size_t size;
    const char* text() const { return reinterpret_cast<const char*>(this + 1); }
  };
  // Positions 1 to 8 in the slot itself, so that a lookup reads the entry only for a VIN alike
  // there. A slot is claimed by its positions first and given its entry after.
  struct Slot {
    std::atomic<std::uint64_t> positions1to8{0};  // 0: free (no VIN has eight NUL bytes)
    std::atomic<const Entry*> entry{nullptr};
  };
  static std::uint64_t positions1to8(std::string_view vin);
  static std::uint16_t positions10and11(std::string_view vin);
  static std::uint64_t hashOf(std::uint64_t positions1to8, std::uint16_t positions10and11);

  const std::size_t budget_;
  std::atomic<std::size_t> used_{0};
  const std::size_t mask_;  // slots - 1
  std::unique_ptr<Slot[]> slots_;
  // The hashes of positions offered once, by the low bits of their hash: a later offer whose
  // hash is already there is a second sighting. Overwritten freely; a lost note costs one more
  // decode at most.
  std::unique_ptr<std::atomic<std::uint32_t>[]> seen_;
};

}  // namespace gmvin
