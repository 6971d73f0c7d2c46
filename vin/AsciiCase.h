#pragma once

#include <concepts>
#include <cstddef>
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

// Whether `a` and `b` are the same but for the case of ASCII letters.
constexpr bool equalIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

}  // namespace gmvin::AsciiCase
