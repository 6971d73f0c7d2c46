#pragma once

#include "AsciiCase.h"

namespace gmvin {

// How the decode table compares section names and keys: ASCII letters without regard to case
// (AsciiCase), every other byte as it is. One rule for the reader, its index and the qualifiers
// of a VIN.
namespace TableNames {

using AsciiCase::equalIgnoringCase;

constexpr char lower(char c) {
  return AsciiCase::lower(c);
}

}  // namespace TableNames
}  // namespace gmvin
