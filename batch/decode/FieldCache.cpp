#include "decode/FieldCache.h"

#include <cstring>
#include <memory>
#include <new>

#include "HashMix.h"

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
      memory_((mask_ + 1) * (sizeof(Slot) + sizeof(std::atomic<std::uint32_t>))),
      slots_(reinterpret_cast<Slot*>(memory_.data())),
      seen_(reinterpret_cast<std::atomic<std::uint32_t>*>(slots_ + mask_ + 1)) {
  static_assert(alignof(Slot) % alignof(std::atomic<std::uint32_t>) == 0);
  std::uninitialized_default_construct_n(slots_, mask_ + 1);
  std::uninitialized_value_construct_n(seen_, mask_ + 1);
}

FieldCache::~FieldCache() {
  for (std::size_t i = 0; i <= mask_; ++i) {
    if (const Entry* entry = slots_[i].entry.load(std::memory_order_relaxed)) {
      ::operator delete(const_cast<Entry*>(entry));  // an Entry is trivially destructible
    }
  }
  std::destroy_n(slots_, mask_ + 1);
  std::destroy_n(seen_, mask_ + 1);
}

FieldCache::Key FieldCache::keyOf(std::string_view vin) {
  // The indices of the looked-up positions, from their declaration.
  static constexpr std::array<std::uint8_t, kKeyBytes> kAt = [] {
    std::array<std::uint8_t, kKeyBytes> at{};
    std::size_t n = 0;
    for (std::uint8_t i = 0; i < 32; ++i) {
      if (PositionDecoder::kLookedUpPositions >> i & 1) at[n++] = i;
    }
    return at;
  }();
  std::array < char, kKeyBytes<8 ? 8 : kKeyBytes> bytes{};
  for (std::size_t i = 0; i < kKeyBytes; ++i)
    bytes[i] = vin[kAt[i]];
  Key key;
  std::memcpy(&key.first, bytes.data(), 8);
  std::memcpy(key.rest.data(), bytes.data() + 8, kRestBytes);
  return key;
}

std::uint64_t FieldCache::hashOf(const Key& key) {
  std::uint64_t rest = 0;
  std::memcpy(&rest, key.rest.data(), kRestBytes);
  return HashMix::mixed(HashMix::mixed(key.first) ^ rest);
}

std::optional<std::string_view> FieldCache::find(std::string_view vin) const {
  const Key key = keyOf(vin);
  std::size_t i = static_cast<std::size_t>(hashOf(key) >> 32) & mask_;
  for (std::size_t probe = 0; probe < kMaxProbes; ++probe, i = (i + 1) & mask_) {
    const std::uint64_t kept = slots_[i].first.load(std::memory_order_relaxed);
    if (kept == 0) return std::nullopt;
    if (kept != key.first) continue;
    const Entry* entry = slots_[i].entry.load(std::memory_order_acquire);
    if (entry == nullptr) return std::nullopt;  // being kept by another thread just now
    if (entry->rest == key.rest) return std::string_view(entry->text(), entry->size);
  }
  return std::nullopt;
}

void FieldCache::offer(std::string_view vin, std::string_view text) {
  const std::size_t used = used_.load(std::memory_order_relaxed);
  if (used >= budget_) return;
  const Key key = keyOf(vin);
  const std::uint64_t hash = hashOf(key);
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
    if (!slot.first.compare_exchange_strong(kept, key.first, std::memory_order_relaxed)) {
      if (kept != key.first) continue;
      // Alike in the key's first word: the same VIN's entry unless the rest differs.
      const Entry* entry = slot.entry.load(std::memory_order_acquire);
      if (entry == nullptr || entry->rest == key.rest) return;
      continue;
    }
    void* memory = ::operator new(sizeof(Entry) + text.size());
    auto* entry = new (memory) Entry{key.rest, text.size()};
    std::memcpy(entry + 1, text.data(), text.size());
    slot.entry.store(entry, std::memory_order_release);
    return;
  }
}

}  // namespace gmvin
