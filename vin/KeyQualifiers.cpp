#include "KeyQualifiers.h"

#include <cstring>

#include "HashMix.h"

namespace gmvin {

std::uint64_t KeyQualifiers::Packed::hash() const {
  const std::uint64_t h = HashMix::mixed(word);
  return h ^ (h >> 31);
}

KeyQualifiers::KeyQualifiers(std::string_view vinStart) {
  size_ = vinStart.size() < KeyForm::kMaxStart ? vinStart.size() : KeyForm::kMaxStart;
  if (size_ > 0) std::memcpy(start_, vinStart.data(), size_);
  // Every shorter start is the longest one's first bytes.
  const std::uint64_t longest = Packed::of(vinStart.substr(0, size_)).word;
  for (std::size_t i = 0; i < kCount; ++i) {
    // A length the VIN does not reach packs as a start no key has: more bytes than the VIN's.
    const KeyForm::Shape shape = KeyForm::kShapes[i];
    std::uint64_t bytes = longest & ((std::uint64_t{1} << (8 * shape.length)) - 1);
    std::uint64_t length = shape.length;
    if (shape.anyFourth) {
      constexpr std::size_t kAt = 8 * KeyForm::kAnyFourthAt;
      bytes = (bytes & ~(std::uint64_t{0xFF} << kAt)) | std::uint64_t{KeyForm::kAnyFourth} << kAt;
      length |= Packed::kAnyFourthMark;
    }
    packed_[i] = shape.length <= size_ ? Packed{bytes | length << 56} : Packed{~std::uint64_t{0}};
    hashes_[i] = packed_[i].hash();
  }
}

}  // namespace gmvin
