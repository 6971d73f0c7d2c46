#pragma once

#include <string>
#include <string_view>

namespace gmvin {

// What the decoder needs of a decode table: the text of a key in a section, or "不明".
class TableLookup {
 public:
  virtual ~TableLookup() = default;

  // The value of `key` in `section`, or "不明" when either is missing; see DecodeTable.
  virtual std::string lookup(std::string_view section, std::string_view key) const = 0;
};

}  // namespace gmvin
