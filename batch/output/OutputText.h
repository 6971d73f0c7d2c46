#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "common/ShownText.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// What gmvin-batch's writers share below their formats' own quoting: sets of bytes that a writer
// treats one by one (the visible stand-ins of control characters are common/ShownText.h's).
namespace gmvin::OutputText {

// A set of bytes, with what find() needs to pass over eight bytes at a time that hold none of
// them: the few bytes of the set that are not control characters.
class ByteSet {
 public:
  constexpr bool operator[](unsigned char c) const { return in_[c]; }

  // Whether the eight bytes of `word` may hold a byte of the set: false only where they hold
  // none (every control character counts as one of the set here).
  bool mayHold(std::uint64_t word) const {
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL, kHighs = 0x8080808080808080ULL;
    const auto zero = [](std::uint64_t v) { return (v - kOnes) & ~v & kHighs; };
    std::uint64_t hit = ((word - 0x20 * kOnes) & ~word & kHighs) | zero(word ^ (0x7F * kOnes));
    for (std::size_t i = 0; i < others_; ++i)
      hit |= zero(word ^ (other_[i] * kOnes));
    return hit != 0 || every_ || (high_ && (word & kHighs) != 0);
  }

#if defined(__SSE2__)
  // A bit for each of the sixteen bytes of `bytes` that may be in the set (every control character
  // counts as one of the set here).
  unsigned mayHold(__m128i bytes) const {
    if (every_) return 0xFFFF;
    __m128i hit = _mm_or_si128(_mm_cmpeq_epi8(_mm_min_epu8(bytes, _mm_set1_epi8(0x1F)), bytes),
                               _mm_cmpeq_epi8(bytes, _mm_set1_epi8(0x7F)));
    for (std::size_t i = 0; i < others_; ++i)
      hit = _mm_or_si128(hit, _mm_cmpeq_epi8(bytes, _mm_set1_epi8(static_cast<char>(other_[i]))));
    if (high_) hit = _mm_or_si128(hit, bytes);  // the high bit is what the mask reads
    return static_cast<unsigned>(_mm_movemask_epi8(hit));
  }
#endif

  // The set of the bytes in `list`.
  static constexpr ByteSet of(std::string_view list) {
    ByteSet set;
    for (char c : list)
      set.in_[static_cast<unsigned char>(c)] = true;
    set.sum();
    return set;
  }

  // The control characters (0x00 to 0x1F and 0x7F) but those in `kept`, with the bytes of `also`.
  static constexpr ByteSet controlsBut(std::string_view kept, std::string_view also) {
    ByteSet set = of(also);
    for (int c = 0; c < 256; ++c)
      set.in_[c] = set.in_[c] || isControl(static_cast<unsigned char>(c));
    for (char c : kept)
      set.in_[static_cast<unsigned char>(c)] = false;
    set.sum();
    return set;
  }

 private:
  // Notes the bytes of the set that are not control characters.
  constexpr void sum() {
    others_ = 0;
    high_ = every_ = false;
    for (int c = 0x20; c < 0x80; ++c) {
      if (!in_[c] || isControl(static_cast<unsigned char>(c))) continue;
      if (others_ == std::size(other_))
        every_ = true;  // more than it keeps apart: every word is searched
      else
        other_[others_++] = static_cast<std::uint8_t>(c);
    }
    for (int c = 0x80; c < 0x100; ++c)
      high_ = high_ || in_[c];
  }

  std::array<bool, 256> in_{};
  std::uint8_t other_[4] = {};
  std::size_t others_ = 0;
  bool high_ = false;   // a byte of the set at or above 0x80
  bool every_ = false;  // more others than other_ holds
};

// The set of the bytes in `list`.
constexpr ByteSet bytes(std::string_view list) {
  return ByteSet::of(list);
}

// The control characters (0x00 to 0x1F and 0x7F) but those in `kept`, with the bytes of `also`.
constexpr ByteSet controlsBut(std::string_view kept, std::string_view also = {}) {
  return ByteSet::controlsBut(kept, also);
}

// The position of the first byte of `text` in `set`, or npos. Sixteen bytes at a time where the
// processor compares them at once (SSE2), else eight: the texts of a record's fields are long,
// and nearly all of their words hold no byte of the set.
inline std::size_t find(std::string_view text, const ByteSet& set) {
  const char* bytes = text.data();
  std::size_t i = 0;
#if defined(__SSE2__)
  for (; i + 16 <= text.size(); i += 16) {
    unsigned may = set.mayHold(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i)));
    for (; may != 0; may &= may - 1) {
      const std::size_t j = i + static_cast<std::size_t>(std::countr_zero(may));
      if (set[static_cast<unsigned char>(bytes[j])]) return j;
    }
  }
#endif
  for (; i + 8 <= text.size(); i += 8) {
    std::uint64_t word;
    std::memcpy(&word, bytes + i, 8);
    if (!set.mayHold(word)) continue;
    for (std::size_t j = i; j < i + 8; ++j) {
      if (set[static_cast<unsigned char>(bytes[j])]) return j;
    }
  }
  for (; i < text.size(); ++i) {
    if (set[static_cast<unsigned char>(bytes[i])]) return i;
  }
  return std::string_view::npos;
}

// Appends `text`, copying the runs of bytes outside `set` whole and handing each byte in it to
// `escape(byte, out)`.
template <class Escape>
void append(std::string_view text, const ByteSet& set, std::string& out, Escape escape) {
  for (;;) {
    const std::size_t special = find(text, set);
    out.append(text.substr(0, special));
    if (special == std::string_view::npos) return;
    escape(static_cast<unsigned char>(text[special]), out);
    text.remove_prefix(special + 1);
  }
}

}  // namespace gmvin::OutputText
