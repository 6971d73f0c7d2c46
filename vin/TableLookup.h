#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "KeyForm.h"
#include "KeyQualifiers.h"

namespace gmvin {

// What the decoder needs of a decode table: the text of a key in a section.
class TableLookup {
 public:
  // The text of a lookup whose section or key is missing ("unknown").
  static constexpr std::string_view kUnknown = "不明";

  // An answer of findFirst(): the value, and which of the keys asked for holds it (of
  // findQualified(): the tier of the key that holds it).
  struct Found {
    std::size_t index;
    std::string value;
  };

  // An answer of findQualifiedText(): findQualified()'s, with the value as a view.
  struct FoundText {
    std::size_t index;
    std::string_view value;
  };

  virtual ~TableLookup() = default;

  // The value of `key` in `section`; empty when either is missing. A key present with an empty
  // value answers an empty text. Section and key names match without regard to letter case.
  virtual std::optional<std::string> find(std::string_view section, std::string_view key) const = 0;

  // The first of `keys`, in their order, that `section` holds, with its value: the answer of
  // asking find() for each in turn until one is there, which is what this does unless a table
  // knows a faster way (DecodeTable reads the section once for all of them). Empty when none is.
  virtual std::optional<Found> findFirst(std::string_view section,
                                         std::span<const std::string_view> keys) const {
    for (std::size_t i = 0; i < keys.size(); ++i) {
      if (std::optional<std::string> value = find(section, keys[i])) {
        return Found{i, std::move(*value)};
      }
    }
    return std::nullopt;
  }

  // The value of the key of `key`'s entries in `section` that KeyForm prefers for a VIN with
  // `qualifiers` and model year `year` (nothing when not known), with the key's tier
  // (KeyForm::tierOf) as the index; empty when no key reaches the VIN. A `key` that holds a
  // character that begins a qualifier ("@", "/") is asked for as it stands. This answers the
  // plain key alone, as find() does, unless a table can list the qualified keys of a base (both
  // DecodeTable and TableIndex can).
  virtual std::optional<Found> findQualified(std::string_view section, std::string_view key,
                                             const KeyQualifiers& qualifiers,
                                             std::optional<int> year) const {
    (void)qualifiers;
    (void)year;
    std::optional<std::string> value = find(section, key);
    if (!value) return std::nullopt;
    return Found{KeyForm::tierOf(false, KeyForm::Shape{0, false}), std::move(*value)};
  }

  // findQualified(), with the value as a view: into the table's own texts where it keeps them
  // (TableIndex does, and makes no string for an answer), else into `scratch`. The view holds
  // while the table lives and `scratch` is left alone.
  virtual std::optional<FoundText> findQualifiedText(std::string_view section, std::string_view key,
                                                     const KeyQualifiers& qualifiers,
                                                     std::optional<int> year,
                                                     std::string& scratch) const {
    std::optional<Found> found = findQualified(section, key, qualifiers, year);
    if (!found) return std::nullopt;
    scratch = std::move(found->value);
    return FoundText{found->index, scratch};
  }

  // find(), with kUnknown for a missing section or key.
  std::string lookup(std::string_view section, std::string_view key) const {
    std::optional<std::string> value = find(section, key);
    return value ? std::move(*value) : std::string(kUnknown);
  }
};

}  // namespace gmvin
