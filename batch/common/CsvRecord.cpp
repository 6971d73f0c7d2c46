#include "common/CsvRecord.h"

namespace gmvin {

std::size_t CsvRecord::lastRecordEnd(std::string_view text) {
  std::size_t end = std::string_view::npos;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    switch (state_) {
      case State::kQuoted:
        if (c == '"') state_ = State::kQuoteInQuoted;
        continue;
      case State::kCellStart:
        if (c == '"') {
          state_ = State::kQuoted;
          continue;
        }
        break;
      case State::kQuoteInQuoted:
        if (c == '"') {  // a doubled quote: still inside
          state_ = State::kQuoted;
          continue;
        }
        break;
      case State::kUnquoted:
        break;
    }
    if (c == '\n') {
      state_ = State::kCellStart;
      end = i + 1;
    } else if (c == separator_) {
      state_ = State::kCellStart;
    } else {
      state_ = State::kUnquoted;
    }
  }
  return end;
}

void CsvRecord::split(std::string_view record, char separator, std::vector<std::string>& cells,
                      std::size_t most) {
  if (!record.empty() && record.back() == '\r') record.remove_suffix(1);
  std::size_t count = 0, cellStart = 0;
  const auto next = [&]() -> std::string& {
    if (count == cells.size()) cells.emplace_back();
    std::string& cell = cells[count++];
    cell.clear();
    return cell;
  };
  std::string* cell = &next();
  bool atStart = true, quoted = false;
  for (std::size_t i = 0; i < record.size(); ++i) {
    const char c = record[i];
    if (quoted) {
      if (c != '"') {
        *cell += c;
      } else if (i + 1 < record.size() && record[i + 1] == '"') {
        *cell += '"';
        ++i;
      } else {
        quoted = false;
      }
    } else if (c == separator) {
      if (count == most) {
        cell->assign(record.substr(cellStart));
        break;
      }
      cell = &next();
      cellStart = i + 1;
      atStart = true;
      continue;
    } else if (c == '"' && atStart) {
      quoted = true;
    } else {
      *cell += c;
    }
    atStart = false;
  }
  cells.resize(count);
}

}  // namespace gmvin
