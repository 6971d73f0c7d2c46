#include "TableLines.h"

#include <unordered_set>

#include "KeyForm.h"
#include "TableNames.h"
#include "TableText.h"

namespace gmvin {

std::string TableLines::groupOf(std::string_view section, std::string_view base) {
  // NUL stands between the names: no name of a table holds it where a lookup could ask for it.
  std::string joined;
  joined.reserve(section.size() + 1 + base.size());
  for (char c : section)
    joined += TableNames::lower(c);
  joined += '\0';
  for (char c : base)
    joined += TableNames::lower(c);
  return joined;
}

TableLines::TableLines(std::string_view bytes) {
  const TextEncoding::Text text = TableText::decoded(std::string(bytes));
  const std::string_view utf8 = text.utf8;
  std::unordered_set<std::string> sections;  // groupOf() of the sections seen
  std::string_view section;
  bool read = false;  // whether the lines are in the first section of its name
  std::size_t number = 0;
  TableText::forEachLine(utf8, 0, utf8.size(), TableText::hasLoneCr(utf8),
                         [&](std::string_view line) {
                           ++number;
                           std::string_view name, key, value;
                           if (TableText::sectionName(line, name)) {
                             section = name;
                             read = sections.insert(groupOf(name, {})).second;
                           } else if (read && TableText::entryOf(line, key, value)) {
                             bases_[groupOf(section, KeyForm::parse(key).key.base)].push_back(
                                 {number, std::string(key)});
                             ++size_;
                           }
                           return true;
                         });
}

std::optional<TableLines::Entry> TableLines::find(std::string_view section,
                                                  std::string_view key) const {
  const auto group = bases_.find(groupOf(section, KeyForm::parse(key).key.base));
  if (group == bases_.end()) return std::nullopt;
  for (const Entry& entry : group->second) {
    if (TableNames::equalIgnoringCase(entry.key, key)) return entry;
  }
  return std::nullopt;
}

std::optional<TableLines::Entry> TableLines::answering(std::string_view section,
                                                       std::string_view key,
                                                       std::string_view vinStart,
                                                       std::optional<int> year) const {
  if (key.empty() || key.find_first_of("@/") != std::string_view::npos) return find(section, key);
  const auto group = bases_.find(groupOf(section, key));
  if (group == bases_.end()) return std::nullopt;
  const Entry* best = nullptr;
  KeyForm::Key bestKey;
  for (const Entry& entry : group->second) {
    const KeyForm::Key parsed = KeyForm::parse(entry.key).key;
    if (!TableNames::equalIgnoringCase(parsed.base, key) ||
        !KeyForm::reaches(parsed, vinStart, year)) {
      continue;
    }
    if (best == nullptr || KeyForm::preferred(parsed, bestKey)) {
      best = &entry;
      bestKey = parsed;
    }
  }
  if (best == nullptr) return std::nullopt;
  return *best;
}

}  // namespace gmvin
