#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "TableLookup.h"

namespace gmvin {

// Remembers the answers of a table, so that a run over many VINs asks the table about once per
// section and key. Keys of one to four bytes, none of them NUL, are remembered: all that VINs
// make ("K", "FP", and with the model year "K@V" and "FP@V"); other keys are passed straight
// through. Memory stays bounded whatever the input: past kMaxEntries answers or kMaxTextBytes
// bytes of them, everything is forgotten at once and remembered anew.
class MemoTable : public TableLookup {
 public:
  static constexpr std::size_t kMaxEntries = 8192;
  static constexpr std::size_t kMaxTextBytes = std::size_t{1} << 20;

  explicit MemoTable(const TableLookup& table) : table_(table) {}

  std::optional<std::string> find(std::string_view section, std::string_view key) const override;

 private:
  struct Entry {
    std::uint64_t key = 0;  // the section's number + 1 above, the key's bytes below; 0: empty
    std::optional<std::string> answer;
  };
  std::uint32_t sectionNumber(std::string_view name) const;
  Entry& slotFor(std::uint64_t key) const;
  void grow() const;

  const TableLookup& table_;
  // A decoder asks some two dozen sections, always the same: a short list beats a hash.
  mutable std::vector<std::string> sections_;
  mutable std::size_t next_ = 0;  // where the next section asked for probably is
  // Open addressing, a power of two long and at most half full.
  mutable std::vector<Entry> entries_;
  mutable std::size_t count_ = 0, textBytes_ = 0;
};

}  // namespace gmvin
