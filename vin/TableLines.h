#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "KeyForm.h"

namespace gmvin {

// Where the entries of a decode table stand: every entry that a lookup can answer with (those of
// the first section of each name, as DecodeTable reads them), with its physical line in the file,
// counted from 1, and its key as the file writes it. Built from the file's bytes by the reader's
// own rules (TableText) and keys read by KeyForm, only for those who ask where a text came from.
class TableLines {
 public:
  struct Entry {
    std::size_t line;
    std::string key;  // as written, in its own letter case
  };

  // The lines of the table file whose bytes are `bytes`.
  explicit TableLines(std::string_view bytes);

  // The entry that DecodeTable::find answers with for `key` in `section` (the first of that
  // key, in any letter case), or nothing.
  std::optional<Entry> find(std::string_view section, std::string_view key) const;

  // The entry that DecodeTable::findQualified answers with for `key` in `section` and a VIN that
  // begins with `vinStart` and has model year `year` (nothing when not known): of the keys of
  // that base that reach the VIN, the one KeyForm prefers, the first in the file among those
  // alike. For a `key` that holds "@" or "/", find().
  std::optional<Entry> answering(std::string_view section, std::string_view key,
                                 std::string_view vinStart, std::optional<int> year) const;

  // The number of entries.
  std::size_t size() const { return size_; }

 private:
  // An entry with the years of its key.
  struct Read {
    Entry entry;
    int firstYear, lastYear;
  };

  // The name of the keys of `base` with the VIN start `start` in `section`, lower-cased.
  static std::string groupOf(std::string_view section, std::string_view base,
                             std::string_view start);

  // The entries of each base and start of each section (groupOf()), in the order of the file:
  // a lookup reads only those of the VIN's own starts.
  std::unordered_map<std::string, std::vector<Read>> groups_;
  std::size_t size_ = 0;
};

}  // namespace gmvin
