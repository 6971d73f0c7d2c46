#include "ModelYear.h"

#include <string_view>

#include "AsciiCase.h"

namespace gmvin::ModelYear {
namespace {

// The characters of the years 1980 to 2009, in order.
constexpr std::string_view kYearCharacters = "ABCDEFGHJKLMNPRSTVWXY123456789";
constexpr int kFirstYear = 1980;

}  // namespace

std::optional<int> firstCycleYear(char position10) {
  const std::size_t at = kYearCharacters.find(AsciiCase::upper(position10));
  if (at == std::string_view::npos) return std::nullopt;
  return kFirstYear + static_cast<int>(at);
}

std::optional<int> resolve(char position10, char position7) {
  const std::optional<int> first = firstCycleYear(position10);
  if (!first) return std::nullopt;
  if (position7 >= '0' && position7 <= '9') return *first;
  if (AsciiCase::upper(position7) >= 'A' && AsciiCase::upper(position7) <= 'Z') {
    return *first + kCycle;  // letters count alike in either case, as in the table's keys
  }
  return std::nullopt;
}

}  // namespace gmvin::ModelYear
