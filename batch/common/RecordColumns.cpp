#include "common/RecordColumns.h"

#include "ResultFields.h"

namespace gmvin {
namespace {

constexpr std::array<std::string_view, RecordColumns::kCount> makeNames() {
  std::array<std::string_view, RecordColumns::kCount> names = {
      "file",        "line",  fields::kRecordLines[0].column, "status", "reason", "warning",
      "suggestions", "system"};
  for (std::size_t i = 1; i < fields::kRecordLines.size(); ++i)
    names[RecordColumns::kHead + i] = fields::kRecordLines[i].column;
  return names;
}

}  // namespace

const std::array<std::string_view, RecordColumns::kCount>& RecordColumns::names() {
  static constexpr std::array<std::string_view, kCount> kNames = makeNames();
  return kNames;
}

}  // namespace gmvin
