#include "KeyForm.h"

#include "TableNames.h"

namespace gmvin::KeyForm {
namespace {

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// Reads four digits at `text`[at]: the year, `at` moved past them; nothing when they are not there.
std::optional<int> yearAt(std::string_view text, std::size_t& at) {
  if (text.size() - at < 4) return std::nullopt;
  int year = 0;
  for (std::size_t i = at; i < at + 4; ++i) {
    if (!isDigit(text[i])) return std::nullopt;
    year = 10 * year + (text[i] - '0');
  }
  at += 4;
  return year;
}

Parsed faulty(std::string_view text, Fault fault) {
  return {Key{text, 0, 0, {}}, fault};
}

}  // namespace

Parsed parse(std::string_view text) {
  const std::size_t qualifier = qualifierAt(text);
  if (qualifier == std::string_view::npos) return {Key{text, 0, 0, {}}, Fault::kNone};
  Key key{text.substr(0, qualifier), 0, 0, {}};
  std::size_t at = qualifier;
  if (text[at] == '@') {
    ++at;
    const std::optional<int> first = yearAt(text, at);
    if (!first || *first == 0) return faulty(text, Fault::kYear);
    key.firstYear = key.lastYear = *first;
    if (at < text.size() && text[at] == '-') {
      ++at;
      const std::optional<int> last = yearAt(text, at);
      if (!last) return faulty(text, Fault::kYear);
      if (*last <= *first) return faulty(text, Fault::kSpan);
      key.lastYear = *last;
    }
  }
  if (at < text.size() && text[at] == '/') {
    ++at;
    const std::size_t end = qualifierAt(text, at);
    const std::string_view start = text.substr(at, end == std::string_view::npos ? end : end - at);
    if (end != std::string_view::npos) return faulty(text, Fault::kTrailing);
    if (start.size() < kMinStart || start.size() > kMaxStart) return faulty(text, Fault::kStart);
    for (std::size_t i = 0; i < start.size(); ++i) {
      if (start[i] == kAnyFourth && !(i == kAnyFourthAt && start.size() >= kMinAnyFourth)) {
        return faulty(text, Fault::kStart);
      }
    }
    key.start = start;
    at = text.size();
  }
  if (at != text.size()) return faulty(text, Fault::kTrailing);
  return {key, Fault::kNone};
}

bool reaches(const Key& key, std::string_view vinStart, std::optional<int> year) {
  if (key.hasYears() && !(year && key.holdsYear(*year))) return false;
  return beginsVin(key.start, vinStart);
}

}  // namespace gmvin::KeyForm
