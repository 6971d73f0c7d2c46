#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "TableLookup.h"

namespace gmvin {

// Remembers every answer of a table, so that a run over many VINs asks the table once per
// section and key. Keys of one or two bytes (all that VINs make) are held in flat arrays, so
// memory stays bounded whatever the input; other keys are passed straight through.
class MemoTable : public TableLookup {
 public:
  explicit MemoTable(const TableLookup& table) : table_(table) {}

  std::optional<std::string> find(std::string_view section, std::string_view key) const override;

 private:
  struct Section {
    std::string name;
    // By key: 256 one-byte, 65536 two-byte; an empty slot has not been asked yet.
    std::vector<std::optional<std::optional<std::string>>> answers;
  };
  Section& section(std::string_view name) const;

  const TableLookup& table_;
  // A decoder asks some two dozen sections, always the same: a short list beats a hash.
  mutable std::vector<std::unique_ptr<Section>> sections_;
  mutable std::size_t next_ = 0;  // where the next section asked for probably is
};

}  // namespace gmvin
