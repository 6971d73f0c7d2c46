#include "common/InputLayout.h"

#include <algorithm>

#include "AsciiCase.h"
#include "VinText.h"
#include "common/CsvRecord.h"
#include "common/Messages.h"
#include "common/RecordColumns.h"
#include "common/ShownText.h"

namespace gmvin {
namespace {

// True when `cell`, taken by the VIN input rule, is 17 digits and letters.
bool looksLikeVin(std::string_view cell) {
  const std::string cleaned = VinText::clean(cell);
  const std::string_view text = VinText::withoutScanMark(cleaned);
  return text.size() == 17 && std::all_of(text.begin(), text.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z');
         });
}

std::string joined(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& n : names)
    text += (text.empty() ? "" : ", ") + n;
  return text;
}

}  // namespace

InputLayout::First InputLayout::readFirst(std::string_view first, const VinColumn& column,
                                          std::string& problem) {
  separator = first.find('\t') != std::string_view::npos ? '\t' : ',';
  if (!first.empty() && first.back() == '\n') first.remove_suffix(1);
  std::vector<std::string> cells;
  CsvRecord::split(first, separator, cells);

  bool header = true;
  if (column.number > 0) {
    if (column.number > cells.size()) {
      problem = Messages::text("%s has no column %s (its first line has %s)",
                               {name, std::to_string(column.number), std::to_string(cells.size())});
      return First::kRefused;
    }
    vin = column.number - 1;
    header = !looksLikeVin(cells[vin]);
  }
  keys.clear();
  for (std::size_t i = 0; i < cells.size(); ++i) {
    std::string key = header ? shownText(VinText::trim(cells[i])) : std::string();
    const auto taken = [&](const std::string& k) {
      return std::any_of(keys.begin(), keys.end(),
                         [&](const auto& o) { return AsciiCase::equalIgnoringCase(o, k); });
    };
    const std::string number = std::to_string(i + 1);
    if (key.empty()) key.append("column_").append(number);
    if (taken(key)) key.append(1, '_').append(number);
    keys.push_back(std::move(key));
  }
  if (column.number == 0) {
    const std::string_view wanted = VinText::trim(column.name);
    auto found = std::find(keys.begin(), keys.end(), wanted);
    if (found == keys.end()) {
      found = std::find_if(keys.begin(), keys.end(), [&](const std::string& k) {
        return AsciiCase::equalIgnoringCase(k, wanted);
      });
    }
    if (found == keys.end()) {
      problem =
          Messages::text("%s has no column '%s' (its header: %s)", {name, wanted, joined(keys)});
      return First::kRefused;
    }
    vin = static_cast<std::size_t>(found - keys.begin());
  }
  columns.clear();
  for (const std::string& key : keys) {
    const auto& own = RecordColumns::names();
    const bool clash = std::any_of(own.begin(), own.end(), [&](std::string_view o) {
      return AsciiCase::equalIgnoringCase(o, key);
    });
    columns.push_back(clash ? "input_" + key : key);
  }
  return header ? First::kHeader : First::kRecord;
}

}  // namespace gmvin
