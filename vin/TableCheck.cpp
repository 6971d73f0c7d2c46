#include "TableCheck.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "AsciiCase.h"
#include "KeyContext.h"
#include "KeyForm.h"
#include "ModelYear.h"
#include "PositionDecoder.h"
#include "TableNames.h"
#include "TableText.h"
#include "TextEncoding.h"
#include "VinCheck.h"

namespace gmvin::TableCheck {
namespace {

using Kind = Finding::Kind;
using Section = PositionDecoder::Section;
using TextEncoding::Kind::kCp932;

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD
constexpr std::string_view kFullWidthEquals = "\xEF\xBC\x9D";
constexpr std::string_view kFullWidthOpen = "\xEF\xBC\xBB";  // ［

std::string lowered(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(), TableNames::lower);
  return out;
}

// The length of the UTF-8 character that starts `text` (1 for a byte that starts none), and its
// code point.
std::size_t characterAt(std::string_view text, char32_t& code) {
  const auto b = static_cast<unsigned char>(text[0]);
  const std::size_t length = b < 0xC0 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
  if (length > text.size()) {
    code = b;
    return 1;
  }
  code = length == 1 ? b : b & (0x3F >> (length - 1));
  for (std::size_t i = 1; i < length; ++i)
    code = code << 6 | (static_cast<unsigned char>(text[i]) & 0x3F);
  return length;
}

std::size_t characterCount(std::string_view text) {
  std::size_t count = 0;
  char32_t code;
  for (std::size_t at = 0; at < text.size(); ++count)
    at += characterAt(text.substr(at), code);
  return count;
}

// Whether `year` is one that a VIN's model year can be (ModelYear: 1980 to 2039).
bool isModelYear(int year) {
  const int first = *ModelYear::firstCycleYear('A');
  const int last = *ModelYear::firstCycleYear('9') + ModelYear::kCycle;
  return year >= first && year <= last;
}

// The lengths of the VIN starts in [BOTH_YEARS]: KeyContext::yearsOf asks for the first five,
// four and three characters of a VIN.
bool isBothYearsLength(std::size_t length) {
  return length >= 3 && length <= 5;
}

// The first character of `text` that no VIN has, in `finding` (kUnusedLetter or
// kNoVinCharacter); false when there is none.
bool badCharacter(std::string_view text, Finding& finding) {
  char32_t code;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t length = characterAt(text.substr(at), code);
    const char c = AsciiCase::upper(text[at]);
    if (length == 1 && VinCheck::isVinCharacter(c)) {
      at += length;
      continue;
    }
    finding.text.assign(text.substr(at, length));
    if (c >= 'A' && c <= 'Z') {  // a letter, but none that VINs use: I, O or Q
      finding.kind = Kind::kUnusedLetter;
    } else {
      finding.kind = Kind::kNoVinCharacter;
      finding.number = code;
    }
    return true;
  }
  return false;
}

// The sections the program reads, by their lower-cased names; nullptr for [BOTH_YEARS], which
// KeyContext reads.
const std::unordered_map<std::string, const Section*>& readSections() {
  static const std::unordered_map<std::string, const Section*> sections = [] {
    std::unordered_map<std::string, const Section*> map;
    for (const Section& s : PositionDecoder::sections())
      map.emplace(lowered(s.name), &s);
    map.emplace(lowered(KeyContext::kBothYearsSection), nullptr);
    return map;
  }();
  return sections;
}

// The name of a section the program reads as the program writes it.
std::string nameOf(const Section* section) {
  return std::string(section ? section->name : KeyContext::kBothYearsSection);
}

// Levenshtein's distance of two short names, stopping above 1.
bool withinOneEdit(std::string_view a, std::string_view b) {
  if (a.size() > b.size()) std::swap(a, b);
  if (b.size() - a.size() > 1) return false;
  std::size_t i = 0;
  while (i < a.size() && a[i] == b[i])
    ++i;
  if (a.size() == b.size()) return i == a.size() || a.substr(i + 1) == b.substr(i + 1);
  return a.substr(i) == b.substr(i + 1);
}

// A section the program reads that `name` (which it does not read) was likely meant to be:
// the same once full-width characters are made half-width, blanks dropped and "-" taken for
// "_", or one character off for names of four characters or more; empty when none or several.
std::string resembled(std::string_view name) {
  std::string plain;
  char32_t code;
  for (std::size_t at = 0; at < name.size();) {
    const std::size_t length = characterAt(name.substr(at), code);
    at += length;
    if (code >= 0xFF01 && code <= 0xFF5E) code -= 0xFEE0;  // full-width ASCII
    if (code == ' ' || code == '\t' || code == 0x3000) continue;
    if (code == '-') code = '_';
    if (code >= 0x80) return {};
    plain += TableNames::lower(static_cast<char>(code));
  }
  std::string found;
  int near = 0;
  for (const auto& [read, section] : readSections()) {
    if (read == plain) return nameOf(section);
    if (plain.size() >= 4 && withinOneEdit(plain, read)) {
      ++near;
      found = nameOf(section);
    }
  }
  return near == 1 ? found : std::string();
}

// The lines of a file read as Shift-JIS whose encoding is worth a word: those of the encoding
// that fewer lines have, UTF-8 or Shift-JIS, with the finding they get; and the UTF-8 lines of
// a file that is mostly UTF-8 with no finding (what Shift-JIS makes of them is not to be
// corrected there). In the order of the lines.
std::vector<std::pair<std::size_t, std::optional<Kind>>> encodingOfLines(
    std::string_view bytes, TextEncoding::Kind encoding) {
  std::vector<std::pair<std::size_t, std::optional<Kind>>> lines;
  if (encoding != kCp932) return lines;
  // The file's bytes cut into lines as its text is: Shift-JIS keeps every ASCII byte in place.
  std::vector<std::size_t> utf8, cp932;
  std::size_t number = 0;
  TableText::forEachLine(
      bytes, 0, bytes.size(), TableText::hasLoneCr(bytes), [&](std::string_view line) {
        ++number;
        const bool ascii = std::all_of(line.begin(), line.end(),
                                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
        if (!ascii) (TextEncoding::isValidUtf8(line) ? utf8 : cp932).push_back(number);
        return true;
      });
  if (utf8.size() > cp932.size()) {
    std::size_t s = 0;
    for (std::size_t u = 0; u < utf8.size() || s < cp932.size();) {
      if (s < cp932.size() && (u == utf8.size() || cp932[s] < utf8[u])) {
        lines.emplace_back(cp932[s++], Kind::kCp932InUtf8);
      } else {
        lines.emplace_back(utf8[u++], std::nullopt);
      }
    }
  } else {
    for (std::size_t line : utf8)
      lines.emplace_back(line, Kind::kUtf8InCp932);
  }
  return lines;
}

// A file without a byte-order mark whose every other byte is NUL, as UTF-16 is where its text
// is ASCII.
bool looksLikeUtf16WithoutBom(std::string_view bytes, TextEncoding::Kind encoding) {
  if (encoding != TextEncoding::Kind::kUtf8 || bytes.size() < 4) return false;
  const std::size_t sample = std::min<std::size_t>(bytes.size() & ~std::size_t{1}, 4096);
  std::size_t evenNul = 0, oddNul = 0;
  for (std::size_t i = 0; i < sample; i += 2) {
    evenNul += bytes[i] == '\0';
    oddNul += bytes[i + 1] == '\0';
  }
  const std::size_t half = sample / 2;
  return std::max(evenNul, oddNul) * 2 > half;
}

// Walks the lines of a table and reports what it finds.
class Checker {
 public:
  Checker(const TextEncoding::Kind encoding, const Report& report)
      : encoding_(encoding), report_(report) {}

  void line(std::size_t number, std::string_view line) {
    number_ = number;
    std::string_view name;
    if (TableText::sectionName(line, name)) {
      header(name);
      return;
    }
    if (TableText::isComment(line)) return;
    const std::string_view content = TableText::trim(line);
    if (content.empty()) return;
    std::string_view key, value;
    if (!TableText::entryOf(line, key, value)) {
      noEntry(content);
      return;
    }
    if (!inSection_) {
      Finding f = finding(Kind::kBeforeSection);
      f.key.assign(key);
      emit(f);
      return;
    }
    if (!read_) return;  // a section never read: its header says so, once
    entry(key, value);
  }

  std::size_t count() const { return count_; }

  void emit(const Finding& f) {
    ++count_;
    report_(f);
  }

  Finding finding(Kind kind) const {
    Finding f{kind, number_, {}, {}, {}, 0};
    return f;
  }

 private:
  void header(std::string_view name) {
    inSection_ = true;
    read_ = false;
    keys_.clear();
    sectionName_.assign(name);
    const std::string lower = lowered(name);
    const auto [first, isNew] = sections_.try_emplace(lower, number_);
    if (!isNew) {
      Finding f = finding(Kind::kSecondSection);
      f.section = sectionName_;
      f.number = first->second;
      emit(f);
      return;
    }
    const auto known = readSections().find(lower);
    if (known == readSections().end()) {
      Finding f = finding(Kind::kUnreadSection);
      f.section = sectionName_;
      f.text = resembled(name);
      emit(f);
      return;
    }
    read_ = true;
    section_ = known->second;
  }

  void noEntry(std::string_view content) {
    Kind kind = Kind::kNoEquals;
    Finding f = finding(kind);
    if (content.front() == '[') {
      f.kind = Kind::kUnclosedHeader;
    } else if (content.starts_with(kFullWidthOpen)) {
      f.kind = Kind::kFullWidthHeader;
    } else if (content.find(kFullWidthEquals) != std::string_view::npos) {
      f.kind = Kind::kFullWidthEquals;
    } else if (content.starts_with("#") || content.starts_with("//")) {
      f.kind = Kind::kOtherComment;
      f.text = content.starts_with("#") ? "#" : "//";
    }
    f.section = inSection_ ? sectionName_ : std::string();
    emit(f);
  }

  void entry(std::string_view key, std::string_view value) {
    Finding f = finding(Kind::kEarlierKey);
    f.section = sectionName_;
    f.key.assign(key);
    const auto [earlier, isNew] = keys_.try_emplace(lowered(key), number_);
    if (!isNew) {
      f.number = earlier->second;
      emit(f);
      return;
    }
    if (badKey(key, f)) emit(f);
    const std::string_view whole = TableText::unquoted(value);
    const std::string_view used = TableText::usedPart(value, encoding_);
    if (used.size() < whole.size()) {
      Finding g = finding(Kind::kLongValue);
      g.section = sectionName_;
      g.key.assign(key);
      g.number = characterCount(used);
      emit(g);
    }
  }

  // Whether the key of an entry of the section being read is one that no lookup asks for, and
  // then why, in `f`.
  bool badKey(std::string_view key, Finding& f) const {
    if (key.empty()) {
      f.kind = Kind::kNoKey;
      return true;
    }
    const std::size_t qualifier = KeyForm::qualifierAt(key);
    const KeyForm::Parsed parsed = KeyForm::parse(key);
    if (section_ == nullptr || section_->keys == Section::Keys::kSystem) {
      if (qualifier != std::string_view::npos) {
        f.kind = Kind::kNoQualifier;
        return true;
      }
      if (section_ == nullptr) return badVinStart(key, f);
      if (key == "1" || key == "2") return false;
      f.kind = Kind::kSystemKey;
      return true;
    }
    const std::string_view base = key.substr(0, qualifier);
    if (badCharacter(base, f)) return true;
    if (base.size() != static_cast<std::size_t>(section_->count) &&
        base.size() != static_cast<std::size_t>(section_->shorterCount)) {
      f.kind = Kind::kKeyLength;
      f.number = static_cast<std::size_t>(section_->count);
      if (section_->shorterCount > 0) f.text = std::to_string(section_->shorterCount);
      return true;
    }
    const bool modelYear = section_->position == 10;
    const std::optional<int> cycleYear = ModelYear::firstCycleYear(base[0]);
    if (modelYear && !cycleYear) {
      f.kind = Kind::kNoModelYear;
      return true;
    }
    // The years and the start as written: after "@" up to "/", after "/".
    const std::size_t at = key.find('@'), slash = key.find('/');
    const std::string_view years =
        at == std::string_view::npos
            ? std::string_view()
            : key.substr(at + 1,
                         slash == std::string_view::npos || slash < at ? slash : slash - at - 1);
    if (parsed.fault != KeyForm::Fault::kNone) {
      switch (parsed.fault) {
        case KeyForm::Fault::kYear:
          f.kind = Kind::kBadYear;
          f.text.assign(years);
          break;
        case KeyForm::Fault::kSpan:
          f.kind = Kind::kBadSpan;
          f.text.assign(years);
          break;
        case KeyForm::Fault::kStart:
          f.kind = Kind::kBadPrefix;
          f.text.assign(key.substr(slash + 1));
          break;
        default:
          f.kind = Kind::kBadQualifier;
          f.text.assign(key.substr(qualifier));
          break;
      }
      return true;
    }
    const KeyForm::Key& k = parsed.key;
    if (k.hasYears()) {
      const std::string_view years =
          key.substr(qualifier + 1, key.find('/', qualifier) - std::min(key.size(), qualifier + 1));
      if (!isModelYear(k.firstYear) || !isModelYear(k.lastYear)) {
        f.kind = Kind::kBadYear;
        f.text.assign(years);
        return true;
      }
      if (modelYear && !k.holdsYear(*cycleYear) && !k.holdsYear(*cycleYear + ModelYear::kCycle)) {
        f.kind = Kind::kYearDisagrees;
        f.text.assign(years);
        f.number = static_cast<std::size_t>(*cycleYear);
        return true;
      }
    }
    if (!k.start.empty()) {
      const std::string_view start = k.start;
      // A "?" of position 4 (KeyForm::kAnyFourth) is any VIN character.
      const bool anyFourth = KeyForm::shapeOf(start).anyFourth;
      Finding ignored;
      f.text.assign(start);
      if (anyFourth ? badCharacter(start.substr(0, KeyForm::kAnyFourthAt), ignored) ||
                          badCharacter(start.substr(KeyForm::kAnyFourthAt + 1), ignored)
                    : badCharacter(start, ignored)) {
        f.kind = Kind::kBadPrefix;
        return true;
      }
      const char third = start[2];
      const bool car = third >= '1' && third <= '8';
      if ((section_->systems == Section::Systems::kCar && !car) ||
          (section_->systems == Section::Systems::kTruck && car)) {
        f.kind = Kind::kWrongSystem;
        return true;
      }
      for (int i = 0; i < static_cast<int>(base.size()); ++i) {
        const std::size_t at = static_cast<std::size_t>(section_->position - 1 + i);
        if (at < start.size() && !(anyFourth && at == KeyForm::kAnyFourthAt) &&
            TableNames::lower(start[at]) != TableNames::lower(base[static_cast<std::size_t>(i)])) {
          f.kind = Kind::kPrefixDisagrees;
          return true;
        }
      }
      f.text.clear();
    }
    return false;
  }

  // For [BOTH_YEARS], whose keys are VIN starts.
  static bool badVinStart(std::string_view key, Finding& f) {
    if (badCharacter(key, f)) return true;
    if (!isBothYearsLength(key.size())) {
      f.kind = Kind::kBadPrefix;
      f.text.assign(key);
      return true;
    }
    return false;
  }

  const TextEncoding::Kind encoding_;
  const Report& report_;
  std::size_t number_ = 0;
  std::size_t count_ = 0;
  bool inSection_ = false;
  bool read_ = false;                 // whether the section being read is one the program reads
  const Section* section_ = nullptr;  // that section; nullptr for [BOTH_YEARS]
  std::string sectionName_;
  std::unordered_map<std::string, std::size_t> sections_;  // lower-cased name -> its first line
  std::unordered_map<std::string, std::size_t> keys_;      // of the section being read
};

}  // namespace

std::size_t check(std::string_view bytes, const Report& report) {
  const TextEncoding::Kind encoding = TextEncoding::detect(bytes);
  Checker checker(encoding, report);
  if (looksLikeUtf16WithoutBom(bytes, encoding)) {
    checker.emit(Finding{Kind::kUtf16WithoutBom, 1, {}, {}, {}, 0});
    return checker.count();
  }
  const auto other = encodingOfLines(bytes, encoding);
  auto next = other.begin();
  const TextEncoding::Text text = TableText::decoded(std::string(bytes));
  const std::string_view utf8 = text.utf8;
  std::size_t number = 0;
  TableText::forEachLine(utf8, 0, utf8.size(), TableText::hasLoneCr(utf8),
                         [&](std::string_view line) {
                           ++number;
                           if (next != other.end() && next->first == number) {
                             if (next->second)
                               checker.emit(Finding{*next->second, number, {}, {}, {}, 0});
                             ++next;
                           } else if (line.find(kReplacement) != std::string_view::npos) {
                             checker.emit(Finding{Kind::kLostText, number, {}, {}, {}, 0});
                           }
                           checker.line(number, line);
                           return true;
                         });
  return checker.count();
}

}  // namespace gmvin::TableCheck
