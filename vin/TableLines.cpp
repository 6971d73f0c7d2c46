#include "TableLines.h"

#include <unordered_set>

#include "TableNames.h"
#include "TableText.h"

namespace gmvin {

std::string TableLines::groupOf(std::string_view section, std::string_view base,
                                std::string_view start) {
  // NUL stands between the names: no name of a table holds it where a lookup could ask for it.
  std::string joined;
  joined.reserve(section.size() + base.size() + start.size() + 2);
  for (std::string_view part : {section, base, start}) {
    if (!joined.empty()) joined += '\0';
    for (char c : part)
      joined += TableNames::lower(c);
  }
  return joined;
}

TableLines::TableLines(std::string_view bytes) {
  const TextEncoding::Text text = TableText::decoded(std::string(bytes));
  const std::string_view utf8 = text.utf8;
  std::unordered_set<std::string> sections;  // lower-cased names of the sections seen
  std::string_view section;
  bool read = false;  // whether the lines are in the first section of its name
  std::size_t number = 0;
  TableText::forEachLine(utf8, 0, utf8.size(), TableText::hasLoneCr(utf8),
                         [&](std::string_view line) {
                           ++number;
                           std::string_view name, key, value;
                           if (TableText::sectionName(line, name)) {
                             section = name;
                             read = sections.insert(groupOf(name, {}, {})).second;
                           } else if (read && TableText::entryOf(line, key, value)) {
                             const KeyForm::Key parsed = KeyForm::parse(key).key;
                             groups_[groupOf(section, parsed.base, parsed.start)].push_back(
                                 {{number, std::string(key)}, parsed.firstYear, parsed.lastYear});
                             ++size_;
                           }
                           return true;
                         });
}

std::optional<TableLines::Entry> TableLines::find(std::string_view section,
                                                  std::string_view key) const {
  const KeyForm::Key parsed = KeyForm::parse(key).key;
  const auto group = groups_.find(groupOf(section, parsed.base, parsed.start));
  if (group == groups_.end()) return std::nullopt;
  for (const Read& read : group->second) {
    if (TableNames::equalIgnoringCase(read.entry.key, key)) return read.entry;
  }
  return std::nullopt;
}

std::optional<TableLines::Entry> TableLines::answering(std::string_view section,
                                                       std::string_view key,
                                                       std::string_view vinStart,
                                                       std::optional<int> year) const {
  if (key.empty() || KeyForm::qualifierAt(key) != std::string_view::npos) return find(section, key);
  // Of the keys that reach the VIN, KeyForm's choice: each start the VIN begins with, in each
  // shape, then the years among the keys of that start.
  const Read* best = nullptr;
  KeyForm::Key bestKey;
  std::string shaped[KeyForm::kShapeCount];  // the starts, which bestKey may name
  for (std::size_t i = 0; i < KeyForm::kShapeCount; ++i) {
    const KeyForm::Shape shape = KeyForm::kShapes[i];
    if (shape.length > vinStart.size()) continue;
    std::string& start = shaped[i];
    start.assign(vinStart.substr(0, shape.length));
    if (shape.anyFourth) start[KeyForm::kAnyFourthAt] = KeyForm::kAnyFourth;
    // A VIN's own "?" is no key's start of this shape.
    if (KeyForm::shapeOf(start) != shape) continue;
    const auto group = groups_.find(groupOf(section, key, start));
    if (group == groups_.end()) continue;
    for (const Read& read : group->second) {
      const KeyForm::Key candidate{key, read.firstYear, read.lastYear, start};
      if (!KeyForm::reaches(candidate, vinStart, year)) continue;
      if (best == nullptr || KeyForm::preferred(candidate, bestKey)) {
        best = &read;
        bestKey = candidate;
      }
    }
  }
  if (best == nullptr) return std::nullopt;
  return best->entry;
}

}  // namespace gmvin
