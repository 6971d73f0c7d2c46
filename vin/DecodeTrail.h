#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "Vin.h"

namespace gmvin {

class TableLines;
class TableLookup;
class VinWindow;

// Where the texts of a decode came from: for each result field, the entries of the decode table
// that answered it. Only a decode that is asked to tell goes this way; PositionDecoder::fill
// itself notes nothing.
namespace DecodeTrail {

// An entry that answered: its section and key as the file writes them, and its line from 1.
struct Answer {
  std::string section, key;
  std::size_t line;
};

// Called before a result field is set, with the entries that answered it, in the order of the
// field's lines: one for most fields, three for the truck system's "Label_45C" (its lines that
// an entry answered), two where both model years of a VIN answered different texts; none for a
// field that no entry answered ("不明", the sequential number).
using Answered = std::function<void(std::string_view field, std::vector<Answer>&& answers)>;

// Fills `window` exactly as PositionDecoder::fill does, and tells `answered` where each result
// field's text came from; `lines` is where the entries of `table` stand.
void fill(const Vin& vin, const TableLookup& table, const TableLines& lines, VinWindow& window,
          const Answered& answered);

}  // namespace DecodeTrail
}  // namespace gmvin
