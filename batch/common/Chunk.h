#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "common/InputLayout.h"

namespace gmvin {

// What the decoding of a chunk found beside its records.
struct ChunkResult {
  std::size_t records = 0;  // VINs, that is lines that are not blank
  bool anyFailed = false;   // whether some VIN did not pass
};

// A run of input lines and, once decoded, their records: what gmvin-batch passes from its reader
// to a decoder and on to its writer.
struct Chunk {
  std::string lines;                         // whole lines, each ended by LF
  std::shared_ptr<const InputLayout> input;  // the input they are from
  std::size_t firstLine = 1;                 // the line of that input the first of them is
  std::string out;                           // their records
  ChunkResult result;
  std::size_t sequence = 0;  // its place in the input, counted from 0
};

}  // namespace gmvin
