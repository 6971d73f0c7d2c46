#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace gmvin {

// Where the entries of a decode table stand: for every entry that a lookup can answer with (the
// first of its key in the first section of its name, as DecodeTable reads them), its physical
// line in the file, counted from 1, and its key as the file writes it. Built from the file's
// bytes by the reader's own rules (TableText), only for those who ask where a text came from.
class TableLines {
 public:
  struct Entry {
    std::size_t line;
    std::string key;  // as written, in its own letter case
  };

  // The lines of the table file whose bytes are `bytes`.
  explicit TableLines(std::string_view bytes);

  // Where the entry of `key` in `section` stands (names in any letter case), or nothing.
  std::optional<Entry> find(std::string_view section, std::string_view key) const;

  std::size_t size() const { return entries_.size(); }

 private:
  static std::string keyOf(std::string_view section, std::string_view key);

  std::unordered_map<std::string, Entry> entries_;  // by keyOf()
};

}  // namespace gmvin
