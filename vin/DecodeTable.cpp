#include "DecodeTable.h"

#include <algorithm>
#include <cstring>

#include "KeyForm.h"
#include "TableNames.h"
#include "TableText.h"
#include "TextEncoding.h"
#include "platform/Env.h"

namespace gmvin {
namespace {

using TableNames::equalIgnoringCase;
using TableNames::lower;
using TableText::entryOf;
using TableText::forEachLine;
using TableText::forEachLineStartingWith;
using TableText::isBlank;
using TableText::sectionName;
using TableText::usedPart;

std::string lowered(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(), lower);
  return out;
}

// Whether `text` (a line from its first non-blank character) begins with `base`, without regard
// to letter case, followed by what may follow a key's base: "@", "/", "=" or a blank. Any key
// whose base is `base` (`base` holding no "@" or "/") begins its line so.
bool startsWithBase(std::string_view text, std::string_view base) {
  if (text.size() <= base.size() || !equalIgnoringCase(text.substr(0, base.size()), base)) {
    return false;
  }
  const char next = text[base.size()];
  return next == '@' || next == '/' || next == '=' || isBlank(next);
}

// Whether `key`, whose base is its first `baseSize` characters, may reach a VIN that begins with
// `vinStart`: false only when the key names a start after "/" that does not begin the VIN (its
// "?" of position 4 any character). A key of the form names as its start all that follows its
// first "/" (its base and years hold none); a key not of the form reaches no VIN either way.
bool mayReachStart(std::string_view key, std::size_t baseSize, std::string_view vinStart) {
  const std::size_t slash = key.find('/', baseSize);
  if (slash == std::string_view::npos) return true;
  return KeyForm::beginsVin(key.substr(slash + 1), vinStart);
}

}  // namespace

std::string DecodeTable::pathFor(std::string_view executablePath) {
  if (executablePath.empty()) return {};
  const std::size_t slash = executablePath.find_last_of(platform::pathSeparators());
  const std::size_t nameStart = slash == std::string_view::npos ? 0 : slash + 1;
  const std::size_t dot = executablePath.find_last_of('.');
  std::string path(executablePath);
  if (dot != std::string_view::npos && dot >= nameStart) path.resize(dot);
  return path + ".ini";
}

bool DecodeTable::exists(const std::string& path) {
  return platform::presence(path) != platform::Presence::kMissing;
}

DecodeTable::DecodeTable(const std::string& path) {
  PieceScan scan;
  platform::FileContents contents = platform::tryReadFile(
      path, kMaxFileBytes, [&scan](std::string_view readSoFar) { scan.add(readSoFar); });
  take(std::move(contents.bytes), &scan);
}

void DecodeTable::PieceScan::add(std::string_view readSoFar) {
  utf8.add(readSoFar);
  const char* data = readSoFar.data();
  const std::size_t size = readSoFar.size();
  for (const void* at; bracketsFrom < size && (at = std::memchr(data + bracketsFrom, '[',
                                                                size - bracketsFrom)) != nullptr;) {
    brackets.push_back(static_cast<std::size_t>(static_cast<const char*>(at) - data));
    bracketsFrom = brackets.back() + 1;
  }
  bracketsFrom = size;
  for (const void* at; !loneCr && crFrom < size &&
                       (at = std::memchr(data + crFrom, '\r', size - crFrom)) != nullptr;) {
    const std::size_t cr = static_cast<std::size_t>(static_cast<const char*>(at) - data);
    if (cr + 1 == size) {
      crFrom = cr;  // its next byte comes with the next piece, if there is one
      return;
    }
    loneCr = data[cr + 1] != '\n';
    crFrom = cr + 1;
  }
  if (!loneCr) crFrom = size;
}

void DecodeTable::take(platform::FileBytes bytes, PieceScan* scan) {
  const std::string_view view = bytes.view();
  TextEncoding::Utf8Check unscanned;
  encoding_ = TextEncoding::detect(view, scan != nullptr ? scan->utf8 : unscanned);
  if (encoding_ != TextEncoding::Kind::kUtf8) {
    textString_ = TextEncoding::decodeAs(view.substr(TextEncoding::markAt(view).length), encoding_);
    textString_.resize(TableText::withoutEndMarks(textString_).size());
    index();
    return;
  }
  bytes.setSize(TableText::withoutEndMarks(view).size());
  textBytes_ = std::move(bytes);
  if (scan == nullptr) {
    index();
    return;
  }
  // A CR that the last piece ended with stands alone.
  loneCr_ = scan->loneCr || scan->crFrom < view.size();
  index(&scan->brackets);
}

DecodeTable DecodeTable::fromBytes(std::string_view bytes) {
  return DecodeTable(TableText::decoded(std::string(bytes)));
}

DecodeTable DecodeTable::fromOwnBytes(std::string bytes) {
  return DecodeTable(TableText::decoded(std::move(bytes)));
}

DecodeTable DecodeTable::fromOwnBytes(platform::FileBytes bytes) {
  DecodeTable table;
  table.take(std::move(bytes), nullptr);
  return table;
}

DecodeTable::DecodeTable(TextEncoding::Text text)
    : textString_(std::move(text.utf8)), encoding_(text.encoding) {
  index();
}

void DecodeTable::index(const std::vector<std::size_t>* brackets) {
  const std::string_view text = this->text();
  if (brackets == nullptr) loneCr_ = TableText::hasLoneCr(text);
  // Only header lines matter here, and each starts with "[" after blanks: jump from one "[" to
  // the next and look at its line only when the "[" opens it.
  Range* open = nullptr;  // the section whose body is being read, if it is a first occurrence
  const char* data = text.data();
  const std::size_t size = text.size();
  std::size_t pos = 0;
  std::size_t next = 0;  // the next of `brackets` to look at
  const auto bracketFrom = [&](std::size_t from) -> std::size_t {
    if (brackets == nullptr) {
      const void* hit = std::memchr(data + from, '[', size - from);
      return hit == nullptr ? size : static_cast<std::size_t>(static_cast<const char*>(hit) - data);
    }
    while (next < brackets->size() && (*brackets)[next] < from)
      ++next;
    return next < brackets->size() ? std::min((*brackets)[next], size) : size;
  };
  while (pos < size) {
    const std::size_t bracket = bracketFrom(pos);
    if (bracket >= size) break;
    std::size_t lineStart = bracket;
    while (lineStart > pos && isBlank(data[lineStart - 1]))
      --lineStart;
    const bool opensLine =
        lineStart == 0 || data[lineStart - 1] == '\n' || data[lineStart - 1] == '\r';
    std::size_t lineEnd = bracket;
    while (lineEnd < size && data[lineEnd] != '\n' && data[lineEnd] != '\r')
      ++lineEnd;
    std::string_view name;
    if (opensLine && sectionName(std::string_view(data + lineStart, lineEnd - lineStart), name)) {
      if (open != nullptr) open->end = lineStart;
      auto [it, inserted] = sections_.try_emplace(lowered(name), Range{lineEnd, lineEnd});
      open = inserted ? &it->second : nullptr;
    }
    pos = lineEnd;
  }
  if (open != nullptr) open->end = size;
}

std::optional<std::string> DecodeTable::find(std::string_view section, std::string_view key) const {
  std::optional<Found> found = findFirst(section, std::span<const std::string_view>(&key, 1));
  if (!found) return std::nullopt;
  return std::move(found->value);
}

std::optional<TableLookup::Found> DecodeTable::findFirst(
    std::string_view section, std::span<const std::string_view> keys) const {
  const auto range = sections_.find(lowered(section));
  if (range == sections_.end() || keys.empty()) return std::nullopt;
  // Most lines start with another character than every key: they are passed over without being
  // parsed (bench/README.md). The decoder's keys of one lookup all start with the same character.
  std::string firsts;  // the lower-cased first characters of the keys; none when a key is empty
  for (std::string_view key : keys) {
    if (key.empty()) {
      firsts.clear();
      break;
    }
    if (firsts.find(lower(key[0])) == std::string::npos) firsts += lower(key[0]);
  }
  const bool filter = !firsts.empty();
  std::size_t best = keys.size();  // the index of the earliest key found so far
  std::string_view value;
  forEachLine(text(), range->second.begin, range->second.end, loneCr_, [&](std::string_view line) {
    const std::size_t first = line.find_first_not_of(" \t");
    if (first == std::string_view::npos) return true;
    if (filter && firsts.find(lower(line[first])) == std::string::npos) return true;
    std::string_view lineKey, lineValue;
    if (!entryOf(line, lineKey, lineValue)) return true;
    // The first entry of a key counts: a key found later than an earlier one of `keys` was not
    // there before, so its first entry is this one.
    for (std::size_t i = 0; i < best; ++i) {
      if (equalIgnoringCase(lineKey, keys[i])) {
        best = i;
        value = lineValue;
        break;
      }
    }
    return best != 0;
  });
  if (best == keys.size()) return std::nullopt;
  return Found{best, std::string(usedPart(value, encoding_))};
}

std::optional<TableLookup::Found> DecodeTable::findQualified(std::string_view section,
                                                             std::string_view key,
                                                             const KeyQualifiers& qualifiers,
                                                             std::optional<int> year) const {
  if (key.empty() || KeyForm::qualifierAt(key) != std::string_view::npos) {
    return TableLookup::findQualified(section, key, qualifiers, year);
  }
  const auto range = sections_.find(lowered(section));
  if (range == sections_.end()) return std::nullopt;
  std::optional<KeyForm::Key> best;
  std::string_view value;
  const char firsts[] = {lower(key[0]), AsciiCase::upper(key[0])};
  forEachLineStartingWith(
      text(), range->second.begin, range->second.end, loneCr_, std::string_view(firsts, 2),
      [&](std::string_view line) {
        // Lines of other first characters are passed over unparsed, as in findFirst().
        // So are those whose key cannot be the base asked for, nor reach the VIN's start: of
        // the lines of its first character, most are of another base or another start.
        const std::size_t first = line.find_first_not_of(" \t");
        if (first == std::string_view::npos || !startsWithBase(line.substr(first), key)) {
          return true;
        }
        std::string_view lineKey, lineValue;
        if (!entryOf(line, lineKey, lineValue) ||
            !mayReachStart(lineKey, key.size(), qualifiers.vinStart())) {
          return true;
        }
        const KeyForm::Key parsed = KeyForm::parse(lineKey).key;
        if (!equalIgnoringCase(parsed.base, key) ||
            !KeyForm::reaches(parsed, qualifiers.vinStart(), year)) {
          return true;
        }
        // The first of keys alike in tier and span wins, the first entry of a key among them.
        if (!best || KeyForm::preferred(parsed, *best)) {
          best = parsed;
          value = lineValue;
        }
        return true;
      });
  if (!best) return std::nullopt;
  return Found{best->tier(), std::string(usedPart(value, encoding_))};
}

void DecodeTable::forEachEntry(const EntryVisitor& visit) const {
  for (const auto& section : sections_) {
    const std::string_view name = section.first;
    forEachLine(text(), section.second.begin, section.second.end, loneCr_,
                [&](std::string_view line) {
                  std::string_view key, value;
                  if (entryOf(line, key, value)) visit(name, key, usedPart(value, encoding_));
                  return true;
                });
  }
}

std::vector<DecodeTable::Piece> DecodeTable::pieces(std::size_t bytes) const {
  std::vector<const std::pair<const std::string, Range>*> sections;
  sections.reserve(sections_.size());
  for (const auto& section : sections_)
    sections.push_back(&section);
  // The largest first: threads that take one piece each then end at about the same time.
  std::sort(sections.begin(), sections.end(), [](const auto* a, const auto* b) {
    const std::size_t x = a->second.end - a->second.begin, y = b->second.end - b->second.begin;
    return x > y || (x == y && a->first < b->first);
  });
  std::vector<Piece> pieces;
  for (const auto* section : sections) {
    const Range range = section->second;
    std::size_t begin = range.begin;
    do {
      // A line ends at every LF, whatever else ends lines in the file.
      std::size_t end = range.end;
      if (bytes != 0 && range.end - begin > bytes) {
        const char* data = text().data();
        const void* lf = std::memchr(data + begin + bytes, '\n', range.end - begin - bytes);
        if (lf != nullptr) end = static_cast<std::size_t>(static_cast<const char*>(lf) - data) + 1;
      }
      pieces.push_back({section->first, begin, end});
      begin = end;
    } while (begin < range.end);
  }
  return pieces;
}

std::size_t DecodeTable::entryBound(const Piece& piece) const {
  const std::string_view bytes = text().substr(piece.begin, piece.end - piece.begin);
  std::size_t marks = 0;
  for (const char c : bytes)  // a loop the compiler does many bytes at a time
    marks += c == '=';
  return marks;
}

void DecodeTable::forEachEntryIn(const Piece& piece, const EntryVisitor& visit) const {
  forEachLine(text(), piece.begin, piece.end, loneCr_, [&](std::string_view line) {
    std::string_view key, value;
    if (entryOf(line, key, value)) visit(piece.section, key, usedPart(value, encoding_));
    return true;
  });
}

std::size_t DecodeTable::sectionCount() const {
  return sections_.size();
}

}  // namespace gmvin
