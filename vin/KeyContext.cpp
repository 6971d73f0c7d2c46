#include "KeyContext.h"

#include <span>

#include "ModelYear.h"
#include "TableLookup.h"

namespace gmvin {

namespace {

using FoundText = TableLookup::FoundText;

// Of the answers of a lookup for the earlier and the later year of position 10, the one whose key
// is of the preferred tier: 0 the earlier's, 1 the later's; nothing where both are of one tier or
// neither answered.
std::optional<int> preferredYear(const std::optional<FoundText>& earlier,
                                 const std::optional<FoundText>& later) {
  if (earlier && (!later || earlier->index < later->index)) return 0;
  if (later && (!earlier || later->index < earlier->index)) return 1;
  return std::nullopt;
}

}  // namespace

KeyContext::Years KeyContext::yearsOf(const Vin& vin, const TableLookup& table) {
  return yearsOf(vin, KeyQualifiers(vin.positions(1, KeyForm::kMaxStart)), table);
}

KeyContext::Years KeyContext::yearsOf(const Vin& vin, const KeyQualifiers& qualifiers,
                                      const TableLookup& table) {
  const std::string_view start = vin.positions(1, 5);
  const std::string_view starts[] = {start.substr(0, 5), start.substr(0, 4), start.substr(0, 3)};
  const bool bothYears = table.findFirst(kBothYearsSection, starts).has_value();
  const std::optional<int> resolved = ModelYear::resolve(vin.at(10), vin.at(7));
  Years years;
  if (resolved && !bothYears) {
    years.year[0] = resolved;
    return years;
  }
  const std::optional<int> first = ModelYear::firstCycleYear(vin.at(10));
  if (!first) return years;
  const int both[2] = {*first, *first + ModelYear::kCycle};
  // The model year field's own lookups: where one year's key wins, the field shows that year's
  // text alone, and the VIN is of that year for every other field too.
  const std::string_view key = vin.positions(10, 1);
  std::string scratch[2];
  const std::optional<int> told = preferredYear(
      table.findQualifiedText(kModelYearSection, key, qualifiers, both[0], scratch[0]),
      table.findQualifiedText(kModelYearSection, key, qualifiers, both[1], scratch[1]));
  if (told) {
    years.year[0] = both[*told];
  } else {
    years.year[0] = both[0];
    years.year[1] = both[1];
  }
  return years;
}

KeyContext::KeyContext(const Vin& vin, const TableLookup& table)
    : qualifiers_(vin.positions(1, KeyForm::kMaxStart)), years_(yearsOf(vin, qualifiers_, table)) {}

std::optional<std::string_view> KeyContext::findText(const TableLookup& table,
                                                     std::string_view section, std::string_view key,
                                                     std::string& scratch) const {
  std::optional<FoundText> found =
      table.findQualifiedText(section, key, qualifiers_, years_.year[0], scratch);
  if (!years_.year[1]) {
    if (!found) return std::nullopt;
    return found->value;
  }
  // Both years: the key of the preferred tier; both texts where the two keys are of one tier
  // with years (a key without years is the same for both) and their texts differ. The answer is
  // made in `scratch`, which the earlier year's answer may be a view of.
  std::string laterScratch;
  const std::optional<FoundText> later =
      table.findQualifiedText(section, key, qualifiers_, years_.year[1], laterScratch);
  const std::optional<int> preferred = preferredYear(found, later);
  if (!found && !later) return std::nullopt;
  std::string answer(preferred == 1 ? later->value : found->value);
  if (!preferred && found->index < KeyForm::kShapeCount && later->value != found->value)
    answer.append(kYearsJoiner).append(later->value);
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
