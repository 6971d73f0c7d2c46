#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "Vin.h"

namespace gmvin {
class KeyContext;
class TableLookup;
class VinWindow;
}  // namespace gmvin

// Decodes a VIN that has passed the check into the window's fifteen result fields and its three
// variable captions, position by position, from the decode table.
namespace gmvin::PositionDecoder {

// Shown when no table is beside the executable ("there is no INI file").
inline constexpr std::string_view kNoTableMessage = "Iniファイルがありません";

enum class System {
  kCar = 1,    // position 3 is a digit 1 to 8
  kTruck = 2,  // anything else there
};

// The VIN system chosen by position 3.
System systemOf(const Vin& vin);

// A section of the decode table that fill() reads, and what its keys are.
struct Section {
  enum class Keys {
    kPositions,  // the characters of VIN positions `position` to `position + count - 1`
    kSystem,     // the number of the VIN system, "1" or "2"
  };
  enum class Systems { kBoth, kCar, kTruck };  // the VINs whose decode reads it
  std::string_view name;
  Keys keys;
  Systems systems;
  int position = 0;
  int count = 0;
  // Where no key of `count` characters reaches the VIN, a key of this many is asked for (0: none).
  int shorterCount = 0;
};

// Every section fill() reads, each once.
std::span<const Section> sections();

// The decode after a passed check: enables "ToClipBoard"; works out the table's path from
// `executablePath` and, when no table is there, shows kNoTableMessage and stops with no field
// touched; otherwise opens the table, fills every field (see fill()) and releases the table.
void decode(const Vin& vin, const std::string& executablePath, VinWindow& window);

// Where fill() puts the texts of a decode: each result field and variable caption by its control
// name, as VinWindow's setFieldText() and setCaption() take them. A text holds during the call
// only.
class FieldSink {
 public:
  virtual ~FieldSink() = default;
  virtual void field(std::string_view name, std::string_view text) = 0;
  virtual void caption(std::string_view name, std::string_view text) = 0;
};

// Sets, in this order: country, manufacturer, make, VIN system; the "Label_45" caption and its
// field, the "Label_6" caption and its field, the "Label_7" caption and its field; the five
// engine fields; model year, assembly plant; and positions 12 to 17 unlooked-up. In the truck
// system "Label_45C" is three lookups joined by single LF characters, set once; in the car system
// "Label_6C" is the key of positions 6 and 7 where one reaches the VIN, else of position 6 (GM's
// body style number before 1987). Every lookup keyed
// by VIN characters (all but "VIN_SYSTEM") takes the most specific key for the VIN's model year,
// maker and line (see KeyContext); a table without such keys answers its plain lookups.
void fill(const Vin& vin, const TableLookup& table, VinWindow& window);

// fill(), the texts into `sink`: with a table that keeps its texts (TableIndex), no string is made
// for a field.
void fill(const Vin& vin, const TableLookup& table, FieldSink& sink);

// fill(), with `context` the KeyContext of `vin` made from `table` or from a table that answers
// alike (DecodeTrail makes it from the table it notes the fields' lookups of).
void fill(const Vin& vin, const KeyContext& context, const TableLookup& table, VinWindow& window);

// The positions whose characters fill() looks up, or chooses by (bit 0 for position 1): 1 to 8,
// 10 and 11. Every field but positions 12 to 17 (shown as they stand) and every caption depends
// on them alone, so a cache of fill()'s results may be keyed by them (gmvin-batch's FieldCache
// is). A lookup that reads another position must be added here.
inline constexpr std::uint32_t kLookedUpPositions = 0b110'1111'1111;

}  // namespace gmvin::PositionDecoder
