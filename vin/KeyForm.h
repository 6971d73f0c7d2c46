#pragma once

#include <cstddef>
#include <iterator>
#include <optional>
#include <string_view>

#include "TableNames.h"

namespace gmvin {

// The form of the decode table's keys, and which key answers a VIN: the one grammar of keys that
// the lookups, the table's index and the table's checks all read.
//
// A key is its base, the VIN character(s) of its section ("C", "FP"), optionally followed by
// what it is true for:
//
//   key        = base [ "@" years ] [ "/" start ]
//   years      = YEAR | YEAR "-" YEAR       four digits each; a span's first year before its last
//   start      = 3 to 7 characters          how the VIN begins (positions 1 to 3, 4, ..., 7);
//                                           of 5 to 7, the 4th may be "?": any character there
//
//   C=4x2 full-size                     position 5 "C" of any VIN
//   C/1GC=Chevrolet pickup              of a VIN that begins with 1GC
//   C@1988-1998/1GCEC14=C1500 pickup    of a model-year 1988 to 1998 VIN that begins with 1GCEC14
//   C@2000=...                          of any model-year 2000 VIN
//   A@1981-1986/1GB?6=5.7 L             of a 1981 to 1986 VIN that begins with 1GB, then any
//                                       character, then 6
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

// A start of 5 to 7 characters may have this for its 4th (VIN position 4): any character there.
// GM's medium-duty trucks tell their engine and more by position 5 whatever position 4 is:
// "A@1981-1986/1GB?6" is one key for what would be a key of each position 4.
inline constexpr char kAnyFourth = '?';
inline constexpr std::size_t kAnyFourthAt = 3;
inline constexpr std::size_t kMinAnyFourth = 5;

// The shape of a start: its length (0 for none), and whether its 4th character is kAnyFourth.
struct Shape {
  std::size_t length;
  bool anyFourth;
  bool operator==(const Shape&) const = default;
};

// The order in which a lookup prefers the keys that reach a VIN: first those with years, by the
// shape of their start: 7 characters, 7 with "?", 6, 6 with "?", 5, 5 with "?", 4, 3, none; then
// those without years, in the same order. A start with "?" comes after those of its own length
// without, before all shorter ones. This is the one statement of it: every lookup and every table
// built for faster lookups ranks keys by tierOf().
inline constexpr Shape kShapes[] = {{7, false}, {7, true},  {6, false}, {6, true}, {5, false},
                                    {5, true},  {4, false}, {3, false}, {0, false}};
inline constexpr std::size_t kShapeCount = std::size(kShapes);
inline constexpr std::size_t kTiers = 2 * kShapeCount;

// The shape of `start`, a key's start (empty, or kMinStart to kMaxStart characters).
constexpr Shape shapeOf(std::string_view start) {
  return {start.size(), start.size() >= kMinAnyFourth && start[kAnyFourthAt] == kAnyFourth};
}

// The place of `shape` in kShapes.
constexpr std::size_t shapeNumber(Shape shape) {
  std::size_t i = 0;
  while (kShapes[i] != shape)
    ++i;
  return i;
}

// The tier (0 the most preferred, below kTiers) of a key with or without years and a start of
// `shape`.
constexpr std::size_t tierOf(bool withYears, Shape shape) {
  return (withYears ? 0 : kShapeCount) + shapeNumber(shape);
}

// A key read by the grammar above.
struct Key {
  std::string_view base;
  int firstYear = 0;  // 0 for a key without years
  int lastYear = 0;   // equal to firstYear for one year
  std::string_view start;

  bool hasYears() const { return firstYear != 0; }
  bool holdsYear(int year) const { return !hasYears() || (firstYear <= year && year <= lastYear); }
  std::size_t tier() const { return tierOf(hasYears(), shapeOf(start)); }
  // The years beyond the first that the key holds (0 without years): the shorter span wins.
  int span() const { return lastYear - firstYear; }
};

// What is wrong with the qualifier of a key that is not of the form.
enum class Fault {
  kNone,
  kYear,      // "@" without four digits after it ("@209", "@20O9")
  kSpan,      // a span whose first year is not before its last ("@2009-2001", "@2009-2009")
  kStart,     // "/" with fewer than 3 or more than 7 characters after it, or a "?" in them
              // other than the 4th of 5 to 7 ("/1G?C4", "/1GB?")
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
// without regard to letter case, a "?" for any character, and its years hold the model year.
bool reaches(const Key& key, std::string_view vinStart, std::optional<int> year);

// Whether `start` begins `vinStart`, without regard to letter case, a kAnyFourth as its 4th
// character standing for any: the start part of reaches(), also for a start not of the form.
// Inline: the table's scan asks it of most lines it reads.
constexpr bool beginsVin(std::string_view start, std::string_view vinStart) {
  if (start.size() > vinStart.size()) return false;
  if (start.size() <= kAnyFourthAt || start[kAnyFourthAt] != kAnyFourth) {
    return TableNames::equalIgnoringCase(start, vinStart.substr(0, start.size()));
  }
  constexpr std::size_t kAfter = kAnyFourthAt + 1;
  return TableNames::equalIgnoringCase(start.substr(0, kAnyFourthAt),
                                       vinStart.substr(0, kAnyFourthAt)) &&
         TableNames::equalIgnoringCase(start.substr(kAfter),
                                       vinStart.substr(kAfter, start.size() - kAfter));
}

// Whether `a` is preferred to `b`, both reaching one VIN: the earlier tier, then the shorter span.
// Neither is preferred for keys alike in both; then the first in the file wins.
inline bool preferred(const Key& a, const Key& b) {
  if (a.tier() != b.tier()) return a.tier() < b.tier();
  return a.span() < b.span();
}

}  // namespace KeyForm
}  // namespace gmvin
