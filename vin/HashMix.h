#pragma once

#include <cstdint>

// The one 64-bit mixer of the program's hash tables (the table's index, the qualifiers of a VIN,
// gmvin-batch's cache of records): a multiplication by 2^64 over the golden ratio, which spreads
// every bit of a key into the high bits that a table takes its places from.
namespace gmvin::HashMix {

constexpr std::uint64_t mixed(std::uint64_t key) {
  return key * 0x9E3779B97F4A7C15ULL;
}

}  // namespace gmvin::HashMix
