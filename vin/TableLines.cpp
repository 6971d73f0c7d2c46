#include "TableLines.h"

#include <unordered_set>

#include "TableNames.h"
#include "TableText.h"

namespace gmvin {

std::string TableLines::keyOf(std::string_view section, std::string_view key) {
  // NUL stands between the names: no name of a table holds it where a lookup could ask for it.
  std::string joined;
  joined.reserve(section.size() + 1 + key.size());
  for (char c : section)
    joined += TableNames::lower(c);
  joined += '\0';
  for (char c : key)
    joined += TableNames::lower(c);
  return joined;
}

TableLines::TableLines(std::string_view bytes) {
  const TextEncoding::Text text = TableText::decoded(std::string(bytes));
  const std::string_view utf8 = text.utf8;
  std::unordered_set<std::string> sections;  // lower-cased names of the sections seen
  std::string_view section;
  bool read = false;  // whether the lines are in the first section of its name
  std::size_t number = 0;
  TableText::forEachLine(
      utf8, 0, utf8.size(), TableText::hasLoneCr(utf8), [&](std::string_view line) {
        ++number;
        std::string_view name, key, value;
        if (TableText::sectionName(line, name)) {
          section = name;
          read = sections.insert(keyOf(name, {})).second;
        } else if (read && TableText::entryOf(line, key, value)) {
          entries_.try_emplace(keyOf(section, key), Entry{number, std::string(key)});
        }
        return true;
      });
}

std::optional<TableLines::Entry> TableLines::find(std::string_view section,
                                                  std::string_view key) const {
  const auto found = entries_.find(keyOf(section, key));
  if (found == entries_.end()) return std::nullopt;
  return found->second;
}

}  // namespace gmvin
