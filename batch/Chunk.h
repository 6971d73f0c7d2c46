#pragma once

#include <cstddef>
#include <string>

#include "ChunkDecoder.h"

namespace gmvin {

// A run of input lines and, once decoded, their records: what gmvin-batch passes from its reader
// to a decoder and on to its writer.
struct Chunk {
  std::string lines;  // whole lines, each ended by LF
  std::string out;    // their records
  ChunkDecoder::Result result;
  std::size_t sequence = 0;  // its place in the input, counted from 0
};

}  // namespace gmvin
