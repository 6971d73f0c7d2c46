#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace gmvin {

// What the decoder needs of a decode table: the text of a key in a section.
class TableLookup {
 public:
  // The text of a lookup whose section or key is missing ("unknown").
  static constexpr std::string_view kUnknown = "不明";

  virtual ~TableLookup() = default;

  // The value of `key` in `section`; empty when either is missing. A key present with an empty
  // value answers an empty text. Section and key names match without regard to letter case.
  virtual std::optional<std::string> find(std::string_view section, std::string_view key) const = 0;

  // find(), with kUnknown for a missing section or key.
  std::string lookup(std::string_view section, std::string_view key) const {
    std::optional<std::string> value = find(section, key);
    return value ? std::move(*value) : std::string(kUnknown);
  }
};

}  // namespace gmvin
