#include "KeyQualifiers.h"

#include <cassert>
#include <cstring>

#include "HashMix.h"
#include "TableNames.h"

namespace gmvin {

KeyQualifiers::Packed KeyQualifiers::Packed::of(std::string_view start) {
  assert(start.size() <= KeyForm::kMaxStart);
  std::uint64_t word = static_cast<std::uint64_t>(start.size()) << 56;
  for (std::size_t i = 0; i < start.size(); ++i)
    word |= static_cast<std::uint64_t>(static_cast<unsigned char>(TableNames::lower(start[i])))
            << (8 * i);
  return Packed{word};
}

std::uint64_t KeyQualifiers::Packed::hash() const {
  const std::uint64_t h = HashMix::mixed(word);
  return h ^ (h >> 31);
}

KeyQualifiers::KeyQualifiers(std::string_view vinStart) {
  size_ = vinStart.size() < KeyForm::kMaxStart ? vinStart.size() : KeyForm::kMaxStart;
  if (size_ > 0) std::memcpy(start_, vinStart.data(), size_);
  for (std::size_t i = 0; i < kCount; ++i) {
    // A length the VIN does not reach packs as a start no key has: more bytes than the VIN's.
    const std::size_t length = KeyForm::kStartLengths[i];
    packed_[i] = length <= size_ ? Packed::of(start(i)) : Packed{~std::uint64_t{0}};
    hashes_[i] = packed_[i].hash();
  }
}

}  // namespace gmvin
