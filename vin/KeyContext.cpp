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

std::optional<std::string> KeyContext::find(const TableLookup& table, std::string_view section,
                                            std::string_view key) const {
  std::optional<TableLookup::Found> found =
      table.findQualified(section, key, qualifiers_, years_.year[0]);
  if (!years_.year[1]) {
    if (!found) return std::nullopt;
    return std::move(found->value);
  }
  // Both years: the later's key where it is preferred; both texts where the two keys are of one
  // tier with years (a key without years is the same for both).
  std::optional<TableLookup::Found> later =
      table.findQualified(section, key, qualifiers_, years_.year[1]);
  if (!found || (later && later->index < found->index))
    found = std::move(later);
  else if (later && later->index == found->index && found->index < KeyForm::kStartLengthCount &&
           later->value != found->value) {
    found->value.append(kYearsJoiner).append(later->value);
  }
  if (!found) return std::nullopt;
  return std::move(found->value);
}

std::string KeyContext::lookup(const TableLookup& table, std::string_view section,
                               std::string_view key) const {
  std::optional<std::string> value = find(table, section, key);
  return value ? std::move(*value) : std::string(TableLookup::kUnknown);
}

}  // namespace gmvin
