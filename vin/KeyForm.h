#pragma once

#include <cstddef>
#include <iterator>
#include <optional>
#include <string_view>

namespace gmvin {

// The form of the decode table's keys, and which key answers a VIN: the one grammar of keys that
// the lookups, the table's index and the table's checks all read.
//
// A key is its base, the VIN character(s) of its section ("C", "FP"), optionally followed by
// what it is true for:
//
//   key        = base [ "@" years ] [ "/" start ]
//   years      = YEAR | YEAR "-" YEAR       four digits each; a span's first year before its last
//   start      = 3 to 7 characters          how the VIN begins (positions 1 to 3, 4, ..., 7)
//
//   C=4x2 full-size                     position 5 "C" of any VIN
//   C/1GC=Chevrolet pickup              of a VIN that begins with 1GC
//   C@1988-1998/1GCEC14=C1500 pickup    of a model-year 1988 to 1998 VIN that begins with 1GCEC14
//   C@2000=...                          of any model-year 2000 VIN
//
// Of the keys of one base that reach a VIN (its start begins the VIN, its years hold the VIN's
// model year), the lookup takes the one of the first tier (kTiers), then the one of the shortest
// span of years, then the first in the file. A key with years never answers a VIN of another
// model year, nor one whose model year is not known. A key whose qualifier is not of this form
// is a plain key of its whole text, which no VIN's lookup asks for (the table's check reports it).
namespace KeyForm {

// The lengths of the VIN start a key may name, and "none".
inline constexpr std::size_t kMinStart = 3;
inline constexpr std::size_t kMaxStart = 7;

// The order in which a lookup prefers the keys that reach a VIN: first those with years, the
// longest start first (7 characters, 6, ..., 3, then none); then those without years, in the same
// order. This is the one statement of it: every lookup and every table built for faster lookups
// ranks keys by tierOf().
inline constexpr std::size_t kStartLengths[] = {7, 6, 5, 4, 3, 0};
inline constexpr std::size_t kStartLengthCount = std::size(kStartLengths);
inline constexpr std::size_t kTiers = 2 * kStartLengthCount;

// The tier (0 the most preferred, below kTiers) of a key with or without years and a start of
// `startLength` (0, or kMinStart to kMaxStart).
constexpr std::size_t tierOf(bool withYears, std::size_t startLength) {
  std::size_t i = 0;
  while (kStartLengths[i] != startLength)
    ++i;
  return (withYears ? 0 : kStartLengthCount) + i;
}

// A key read by the grammar above.
struct Key {
  std::string_view base;
  int firstYear = 0;  // 0 for a key without years
  int lastYear = 0;   // equal to firstYear for one year
  std::string_view start;

  bool hasYears() const { return firstYear != 0; }
  bool holdsYear(int year) const { return !hasYears() || (firstYear <= year && year <= lastYear); }
  std::size_t tier() const { return tierOf(hasYears(), start.size()); }
  // The years beyond the first that the key holds (0 without years): the shorter span wins.
  int span() const { return lastYear - firstYear; }
};

// What is wrong with the qualifier of a key that is not of the form.
enum class Fault {
  kNone,
  kYear,      // "@" without four digits after it ("@209", "@20O9")
  kSpan,      // a span whose first year is not before its last ("@2009-2001", "@2009-2009")
  kStart,     // "/" with fewer than 3 or more than 7 characters after it
  kTrailing,  // anything else after the years or the start ("@2009x", "/1G1@2009")
};

struct Parsed {
  Key key;      // a key whose qualifier is at fault: its whole text as base
  Fault fault;  // kNone for a key of the form, a plain one included
};

// The position in `text`, from `from` on, of the first character that begins a qualifier ("@" or
// "/"), or npos when there is none.
constexpr std::size_t qualifierAt(std::string_view text, std::size_t from = 0) {
  for (std::size_t i = from; i < text.size(); ++i) {
    if (text[i] == '@' || text[i] == '/') return i;
  }
  return std::string_view::npos;
}

// `text` read as a key.
Parsed parse(std::string_view text);

// Whether `key` reaches a VIN that begins with `vinStart` (at least kMaxStart characters, or the
// whole VIN) and has model year `year` (nothing when not known): its start begins the VIN,
// without regard to letter case, and its years hold the model year.
bool reaches(const Key& key, std::string_view vinStart, std::optional<int> year);

// Whether `a` is preferred to `b`, both reaching one VIN: the earlier tier, then the shorter span.
// Neither is preferred for keys alike in both; then the first in the file wins.
inline bool preferred(const Key& a, const Key& b) {
  if (a.tier() != b.tier()) return a.tier() < b.tier();
  return a.span() < b.span();
}

}  // namespace KeyForm
}  // namespace gmvin
