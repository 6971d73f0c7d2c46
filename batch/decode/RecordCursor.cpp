#include "decode/RecordCursor.h"

#include <algorithm>
#include <cstring>

#include "VinText.h"

namespace gmvin {
namespace {

// `text` without one pair of quotes around it, doubled quotes inside made single, as in a CSV
// cell; `text` itself when it is not quoted.
std::string_view unquoted(std::string_view text, std::string& scratch) {
  if (text.size() < 2 || text.front() != '"' || text.back() != '"') return text;
  text = text.substr(1, text.size() - 2);
  if (text.find('"') == std::string_view::npos) return text;
  scratch.clear();
  for (std::size_t i = 0; i < text.size(); ++i) {
    scratch += text[i];
    if (text[i] == '"' && i + 1 < text.size() && text[i + 1] == '"') ++i;
  }
  return scratch;
}

}  // namespace

RecordCursor::RecordCursor(std::string_view text, const InputLayout& layout, std::size_t firstLine)
    : rest_(text), layout_(layout), scanner_(layout.separator), nextLine_(firstLine) {}

bool RecordCursor::isListHeader(std::string_view line) {
  std::string scratch;
  const std::string_view text = unquoted(VinText::trim(line), scratch);
  return VinText::clean(text) == "VIN" || text == "車台番号";
}

std::string_view RecordCursor::takeLine() {
  const auto* end = static_cast<const char*>(std::memchr(rest_.data(), '\n', rest_.size()));
  const std::size_t length = end ? static_cast<std::size_t>(end - rest_.data()) : rest_.size();
  const std::string_view line = rest_.substr(0, length);
  rest_.remove_prefix(end ? length + 1 : length);
  return line;
}

bool RecordCursor::next() {
  while (!rest_.empty()) {
    line_ = nextLine_;
    if (layout_.separator == 0) {
      const std::string_view record = takeLine();
      ++nextLine_;
      if (line_ == 1 && isListHeader(record)) continue;
      vinText_ = unquoted(VinText::trim(record), unquoted_);
      return true;
    }
    // A row runs as far as the reader cut it (CsvRecord::goesOnAfter).
    std::size_t length = 0;
    bool goesOn;
    scanner_.restart();
    do {
      const auto* end =
          static_cast<const char*>(std::memchr(rest_.data() + length, '\n', rest_.size() - length));
      const std::size_t lineEnd =
          end ? static_cast<std::size_t>(end - rest_.data()) + 1 : rest_.size();
      goesOn = scanner_.goesOnAfter(rest_.substr(length, lineEnd - length));
      length = lineEnd;
      ++nextLine_;
    } while (goesOn && length < rest_.size());
    std::string_view record = rest_.substr(0, length);
    rest_.remove_prefix(length);
    if (!record.empty() && record.back() == '\n') record.remove_suffix(1);
    CsvRecord::split(record, layout_.separator, cells_, layout_.keys.size());
    cells_.resize(layout_.keys.size());
    if (std::all_of(cells_.begin(), cells_.end(),
                    [](const std::string& c) { return VinText::trim(c).empty(); })) {
      continue;
    }
    vinText_ = cells_[layout_.vin];
    return true;
  }
  return false;
}

}  // namespace gmvin
