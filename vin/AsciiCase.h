#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <string_view>

// The case of ASCII letters, one rule for every place that folds it: the decode table's names and
// keys, the VIN field, the letters of a model year, a sheet's column names. Every other byte or
// character stays as it is.
namespace gmvin::AsciiCase {

// `c` with a-z turned into A-Z.
template <std::integral Char>
constexpr Char upper(Char c) {
  return c >= Char{'a'} && c <= Char{'z'} ? static_cast<Char>(c - 'a' + 'A') : c;
}

// `c` with A-Z turned into a-z.
template <std::integral Char>
constexpr Char lower(Char c) {
  return c >= Char{'A'} && c <= Char{'Z'} ? static_cast<Char>(c - 'A' + 'a') : c;
}

// The eight bytes of `word`, each as lower() turns it, all at once: a byte below 0x80 is A-Z where
// adding 0x80 - 'A' to it sets its high bit and adding 0x80 - 'Z' - 1 does not.
constexpr std::uint64_t lowerBytes(std::uint64_t word) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
  const std::uint64_t low = word & 0x7F * kOnes;
  const std::uint64_t fromA = low + (0x80 - 'A') * kOnes;
  const std::uint64_t pastZ = low + (0x80 - 'Z' - 1) * kOnes;
  const std::uint64_t letters = fromA & ~pastZ & ~word & 0x80 * kOnes;
  return word | letters >> 2;  // 0x80 >> 2 is the 0x20 between the cases
}

// Whether `a` and `b` are the same but for the case of ASCII letters.
constexpr bool equalIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

}  // namespace gmvin::AsciiCase
