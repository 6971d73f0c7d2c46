#include "decode/FieldCache.h"

#include <cstring>
#include <new>

namespace gmvin {
namespace {

// What one kept text costs beyond its bytes: its entry, the allocator's share and its slots.
constexpr std::size_t kEntryCost = 64;
// How far a lookup searches from a key's slot before it gives up; the slots are far from full.
constexpr std::size_t kMaxProbes = 16;

std::size_t slotsFor(std::size_t budgetBytes) {
  // Two slots for each text of a typical size (some 300 bytes), at least 1024.
  std::size_t slots = 1024;
  while (slots < budgetBytes / 300 * 2)
    slots *= 2;
  return slots;
}

}  // namespace

FieldCache::FieldCache(std::size_t budgetBytes)
    : budget_(budgetBytes),
      mask_(slotsFor(budgetBytes) - 1),
      slots_(new Slot[mask_ + 1]),
      seen_(new std::atomic<std::uint32_t>[mask_ + 1]) {
  for (std::size_t i = 0; i <= mask_; ++i)
    seen_[i].store(0, std::memory_order_relaxed);
}

FieldCache::~FieldCache() {
  for (std::size_t i = 0; i <= mask_; ++i) {
    if (const Entry* entry = slots_[i].entry.load(std::memory_order_relaxed)) {
      ::operator delete(const_cast<Entry*>(entry));  // an Entry is trivially destructible
    }
  }
}

std::uint64_t FieldCache::positions1to8(std::string_view vin) {
  std::uint64_t positions;
  std::memcpy(&positions, vin.data(), 8);
  return positions;
}

std::uint16_t FieldCache::positions10and11(std::string_view vin) {
  std::uint16_t positions;
  std::memcpy(&positions, vin.data() + 9, 2);
  return positions;
}

std::uint64_t FieldCache::hashOf(std::uint64_t first, std::uint16_t second) {
  constexpr std::uint64_t kMix = 0x9E3779B97F4A7C15ULL;  // 2^64 / golden ratio
  return ((first * kMix) ^ second) * kMix;
}

std::optional<std::string_view> FieldCache::find(std::string_view vin) const {
  const std::uint64_t first = positions1to8(vin);
  const std::uint16_t second = positions10and11(vin);
  std::size_t i = static_cast<std::size_t>(hashOf(first, second) >> 32) & mask_;
  for (std::size_t probe = 0; probe < kMaxProbes; ++probe, i = (i + 1) & mask_) {
    const std::uint64_t kept = slots_[i].positions1to8.load(std::memory_order_relaxed);
    if (kept == 0) return std::nullopt;
    if (kept != first) continue;
    const Entry* entry = slots_[i].entry.load(std::memory_order_acquire);
    if (entry == nullptr) return std::nullopt;  // being kept by another thread just now
    if (entry->positions10and11 == second) return std::string_view(entry->text(), entry->size);
  }
  return std::nullopt;
}

void FieldCache::offer(std::string_view vin, std::string_view text) {
  const std::size_t used = used_.load(std::memory_order_relaxed);
  if (used >= budget_) return;
  const std::uint64_t first = positions1to8(vin);
  const std::uint16_t second = positions10and11(vin);
  const std::uint64_t hash = hashOf(first, second);
  // A note of the first sighting, never 0 (the mark of no note).
  const auto note = static_cast<std::uint32_t>(hash) | 1;
  std::atomic<std::uint32_t>& seen = seen_[static_cast<std::size_t>(hash >> 40) & mask_];
  if (used >= budget_ / 2 && seen.exchange(note, std::memory_order_relaxed) != note) return;

  const std::size_t cost = text.size() + kEntryCost;
  if (used_.fetch_add(cost, std::memory_order_relaxed) + cost > budget_) return;
  std::size_t i = static_cast<std::size_t>(hash >> 32) & mask_;
  for (std::size_t probe = 0; probe < kMaxProbes; ++probe, i = (i + 1) & mask_) {
    Slot& slot = slots_[i];
    std::uint64_t kept = 0;
    if (!slot.positions1to8.compare_exchange_strong(kept, first, std::memory_order_relaxed)) {
      if (kept != first) continue;
      // Alike in positions 1 to 8: the same VIN's entry unless 10 and 11 differ.
      const Entry* entry = slot.entry.load(std::memory_order_acquire);
      if (entry == nullptr || entry->positions10and11 == second) return;
      continue;
    }
    void* memory = ::operator new(sizeof(Entry) + text.size());
    auto* entry = new (memory) Entry{second, text.size()};
    std::memcpy(entry + 1, text.data(), text.size());
    slot.entry.store(entry, std::memory_order_release);
    return;
  }
}

}  // namespace gmvin
