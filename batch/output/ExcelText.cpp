#include "output/ExcelText.h"

#include <algorithm>
#include <array>

namespace gmvin::ExcelText {
namespace {

constexpr std::size_t kMaxConstant = 255;    // characters of one text constant in a formula
constexpr std::size_t kMaxFormula = 8192;    // characters of a formula
constexpr std::size_t kMaxShownNumber = 11;  // characters of a number in the General format

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// A number that Excel shows in its General format exactly as the text has it.
bool isPlainNumber(std::string_view text) {
  if (text.empty() || text.size() > kMaxShownNumber) return false;
  const std::size_t point = text.find('.');
  const std::string_view whole = text.substr(0, point);
  if (whole.empty() || !std::all_of(whole.begin(), whole.end(), isDigit)) return false;
  if (whole.size() > 1 && whole.front() == '0') return false;  // "00123"
  if (point == std::string_view::npos) return true;
  const std::string_view fraction = text.substr(point + 1);
  return !fraction.empty() && std::all_of(fraction.begin(), fraction.end(), isDigit) &&
         fraction.back() != '0';  // "1.50" shows as 1.5
}

// The ASCII characters that Excel's reading of numbers, dates and times takes: digits, blanks,
// separators, signs, "%", "$", the exponent E and the AM/PM of a time.
constexpr std::array<bool, 128> kNumberCharacters = [] {
  std::array<bool, 128> set{};
  for (char c : std::string_view("0123456789 .,:/-+()%$EeAaPpMm"))
    set[static_cast<unsigned char>(c)] = true;
  return set;
}();

// The characters beyond ASCII that Japanese Excel reads in a number, date or time: yen signs,
// the year, month, day, hour, minute and second of a Japanese date and time, 午前 and 午後, and
// the full-width digits and punctuation it takes as the ASCII ones.
bool isNumberCharacter(char32_t c) {
  if (c < 128) return kNumberCharacters[c];
  if (c >= 0xFF10 && c <= 0xFF19) return true;  // full-width digits
  for (char32_t other : U"¥￥€£年月日時分秒午前後．，：／－＋（）％＄　")
    if (c == other) return true;
  return false;
}

// The code points of UTF-8 `text` (valid, as every text of a record is), each handed with its
// bytes to `visit(code point, bytes)` until it answers false; false then.
template <class Visit>
bool everyCodePoint(std::string_view text, Visit visit) {
  for (std::size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    const std::size_t length = std::min<std::size_t>(b < 0x80   ? 1
                                                     : b < 0xE0 ? 2
                                                     : b < 0xF0 ? 3
                                                                : 4,
                                                     text.size() - i);
    char32_t c = length == 1 ? b : b & (0x3F >> (length - 1));
    for (std::size_t k = 1; k < length; ++k)
      c = c << 6 | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    if (!visit(c, text.substr(i, length))) return false;
    i += length;
  }
  return true;
}

// The English months, which Excel reads in a date such as "1-Jan" or "Jan 2024".
constexpr std::string_view kMonths[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                        "jul", "aug", "sep", "oct", "nov", "dec"};

// True when `text` is a date with an English month: digits, blanks, "-" and "/" around one
// month's name (or its first three letters) in any letter case.
bool isMonthDate(std::string_view text) {
  const std::size_t start = text.find_first_not_of("0123456789 -/");
  if (start == std::string_view::npos) return false;
  std::size_t end = text.find_first_of("0123456789 -/", start);
  if (end == std::string_view::npos) end = text.size();
  if (text.find_first_not_of("0123456789 -/", end) != std::string_view::npos) return false;
  if (text.find_first_of("0123456789") == std::string_view::npos) return false;
  std::string word(text.substr(start, end - start));
  std::transform(word.begin(), word.end(), word.begin(),
                 [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; });
  return word.size() >= 3 && std::any_of(std::begin(kMonths), std::end(kMonths),
                                         [&](std::string_view m) { return word.starts_with(m); });
}

// True when `text` is a date of a Japanese era as Japanese Excel reads it: the era's letter
// (M, T, S, H or R) and then year, month and day ("H31.4.1", "R1/5/1").
bool isEraDate(std::string_view text) {
  if (text.size() < 6 ||
      std::string_view("MTSHRmtshr").find(text.front()) == std::string_view::npos)
    return false;
  const std::string_view rest = text.substr(1);
  return isDigit(rest.front()) && rest.find_first_not_of("0123456789./-") == std::string_view::npos;
}

}  // namespace

bool isChanged(std::string_view text) {
  if (text.empty()) return false;
  // A formula's sign with something after it; a sign alone ("-", the name of standard input) is
  // shown as it is.
  if (std::string_view("\t\r").find(text.front()) != std::string_view::npos) return true;
  if (text.size() > 1 && std::string_view("=+-@").find(text.front()) != std::string_view::npos)
    return true;
  if (isPlainNumber(text)) return false;
  // Anything else that Excel could read as a number, a date or a time it shows its own way.
  bool digit = false;
  const bool numberLike = everyCodePoint(text, [&](char32_t c, std::string_view) {
    digit = digit || (c >= '0' && c <= '9') || (c >= 0xFF10 && c <= 0xFF19);
    return isNumberCharacter(c);
  });
  return (numberLike && digit) || isMonthDate(text) || isEraDate(text);
}

std::string asText(std::string_view text) {
  std::string formula = "=\"";
  std::size_t characters = 0;  // of the current constant, in UTF-16 units as Excel counts
  everyCodePoint(text, [&](char32_t c, std::string_view bytes) {
    const std::size_t units = (c > 0xFFFF ? 2 : 1) * (c == '"' ? 2 : 1);
    if (characters + units > kMaxConstant) {
      formula += "\"&\"";
      characters = 0;
    }
    characters += units;
    if (c == '"') formula += '"';
    formula += bytes;
    return true;
  });
  formula += '"';
  std::size_t formulaCharacters = 0;
  everyCodePoint(formula, [&](char32_t c, std::string_view) {
    formulaCharacters += c > 0xFFFF ? 2 : 1;
    return true;
  });
  if (formulaCharacters > kMaxFormula) return "'" + std::string(text);
  return formula;
}

}  // namespace gmvin::ExcelText
