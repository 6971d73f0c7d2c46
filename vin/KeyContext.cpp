#include "KeyContext.h"

#include <span>

#include "ModelYear.h"
#include "TableLookup.h"

namespace gmvin {

KeyContext::Years KeyContext::yearsOf(const Vin& vin, const TableLookup& table) {
  const std::string_view start = vin.positions(1, 5);
  const std::string_view starts[] = {start.substr(0, 5), start.substr(0, 4), start.substr(0, 3)};
  const bool bothYears = table.findFirst(kBothYearsSection, starts).has_value();
  const std::optional<int> resolved = ModelYear::resolve(vin.at(10), vin.at(7));
  Years years;
  if (resolved && !bothYears) {
    years.year[0] = resolved;
  } else if (const std::optional<int> first = ModelYear::firstCycleYear(vin.at(10))) {
    years.year[0] = *first;
    years.year[1] = *first + ModelYear::kCycle;
  }
  return years;
}

KeyContext::KeyContext(const Vin& vin, const TableLookup& table)
    : qualifiers_(vin.positions(1, KeyForm::kMaxStart)), years_(yearsOf(vin, table)) {}

std::optional<std::string_view> KeyContext::findText(const TableLookup& table,
                                                     std::string_view section, std::string_view key,
                                                     std::string& scratch) const {
  std::optional<TableLookup::FoundText> found =
      table.findQualifiedText(section, key, qualifiers_, years_.year[0], scratch);
  if (!years_.year[1]) {
    if (!found) return std::nullopt;
    return found->value;
  }
  // Both years: the later's key where it is preferred; both texts where the two keys are of one
  // tier with years (a key without years is the same for both). The answer is made in `scratch`,
  // which the earlier year's answer may be a view of.
  std::string laterScratch;
  const std::optional<TableLookup::FoundText> later =
      table.findQualifiedText(section, key, qualifiers_, years_.year[1], laterScratch);
  std::string answer;
  if (!found || (later && later->index < found->index)) {
    if (!later) return std::nullopt;
    answer = later->value;
  } else {
    answer = found->value;
    if (later && later->index == found->index && found->index < KeyForm::kStartLengthCount &&
        later->value != found->value) {
      answer.append(kYearsJoiner).append(later->value);
    }
  }
  scratch = std::move(answer);
  return scratch;
}

std::optional<std::string> KeyContext::find(const TableLookup& table, std::string_view section,
                                            std::string_view key) const {
  std::string scratch;
  const std::optional<std::string_view> text = findText(table, section, key, scratch);
  if (!text) return std::nullopt;
  if (text->data() == scratch.data() && text->size() == scratch.size()) return scratch;
  return std::string(*text);
}

std::string KeyContext::lookup(const TableLookup& table, std::string_view section,
                               std::string_view key) const {
  std::optional<std::string> value = find(table, section, key);
  return value ? std::move(*value) : std::string(TableLookup::kUnknown);
}

}  // namespace gmvin
