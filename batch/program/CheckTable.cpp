#include "program/CheckTable.h"

#include <cstdint>

#include "DecodeTable.h"
#include "KeyContext.h"
#include "ModelYear.h"
#include "PositionDecoder.h"
#include "TableCheck.h"
#include "common/Messages.h"
#include "platform/Env.h"

namespace gmvin {
namespace {

using Kind = TableCheck::Finding::Kind;
using Messages::text;
using Messages::tr;

std::string hex(std::size_t code) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%04X", static_cast<unsigned>(code));
  return digits;
}

// The message of a finding, one sentence, in the user's language.
std::string messageOf(const TableCheck::Finding& f) {
  const std::string& k = f.key;
  const std::string& s = f.section;
  const std::string& t = f.text;
  switch (f.kind) {
    case Kind::kEarlierKey:
      return text(
          "key \"%s\" already stands on line %s of section [%s]: this one is never used (the "
          "first one counts)",
          {k, std::to_string(f.number), s});
    case Kind::kSecondSection:
      return text("section [%s] already stands on line %s: this second one is never read",
                  {s, std::to_string(f.number)});
    case Kind::kUnreadSection:
      if (!t.empty()) {
        return text("section [%s] is not one the program reads: is [%s] meant? It is never read",
                    {s, t});
      }
      return text("section [%s] is not one the program reads: it is never read", {s});
    case Kind::kBeforeSection:
      return text("key \"%s\" stands before the first section: it is never read", {k});
    case Kind::kNoEquals:
      return std::string(tr("this line has no \"=\" and is no section header: it is ignored"));
    case Kind::kFullWidthEquals:
      return std::string(tr("this line has the full-width \"＝\" instead of \"=\": it is ignored"));
    case Kind::kOtherComment:
      return text("this line has no \"=\": it is ignored (a comment begins with \";\", not \"%s\")",
                  {t});
    case Kind::kUnclosedHeader:
      return std::string(
          tr("this section header has no \"]\": it is ignored, and the lines after it belong to "
             "the section before"));
    case Kind::kFullWidthHeader:
      return std::string(
          tr("this section header is in full-width brackets \"［ ］\": it is ignored, and the "
             "lines after it belong to the section before"));
    case Kind::kNoKey:
      return std::string(tr("this line has no key before \"=\": it is never used"));
    case Kind::kUnusedLetter:
      return text(
          "key \"%s\" holds \"%s\", a letter no VIN has (I, O and Q are not used): it is "
          "never used",
          {k, t});
    case Kind::kNoVinCharacter:
      if (f.number < 0x80) {
        return text("key \"%s\" holds \"%s\", which no VIN has: it is never used", {k, t});
      }
      return text("key \"%s\" holds \"%s\" (U+%s), which no VIN has: it is never used",
                  {k, t, hex(f.number)});
    case Kind::kKeyLength:
      if (!t.empty()) {
        return text(
            "key \"%s\" has neither the %s nor the %s characters of the keys of section [%s]: it "
            "is never used",
            {k, std::to_string(f.number), t, s});
      }
      return text(
          "key \"%s\" has not the %s characters of the keys of section [%s]: it is never used",
          {k, std::to_string(f.number), s});
    case Kind::kNoModelYear:
      return text("key \"%s\" names no model year (position 10 has no U, Z or 0): it is never used",
                  {k});
    case Kind::kBadYear:
      return text(
          "key \"%s\": \"%s\" is no model year (four digits, 1980 to 2039): it is never used",
          {k, t});
    case Kind::kBadSpan:
      return text(
          "key \"%s\": the years \"%s\" do not run from the earlier to the later: it is never used",
          {k, t});
    case Kind::kBadQualifier:
      return text(
          "key \"%s\": \"%s\" is not of the form @YEAR, @YEAR-YEAR, /START or @YEAR/START: it is "
          "never used",
          {k, t});
    case Kind::kBadPrefix:
      if (s == KeyContext::kBothYearsSection) {
        return text(
            "\"%s\" is no start of a VIN (3 to 5 letters and digits, no I, O or Q): it is never "
            "used",
            {k});
      }
      return text(
          "key \"%s\": \"%s\" is no start of a VIN (3 to 7 letters and digits, no I, O or Q; "
          "\"?\" only as the 4th of 5 to 7): it is never used",
          {k, t});
    case Kind::kWrongSystem:
      return text(
          "key \"%s\": a VIN that starts %s is of the other VIN system, which does not read "
          "section [%s]: it is never used",
          {k, t, s});
    case Kind::kPrefixDisagrees:
      return text(
          "key \"%s\": a VIN that starts %s has other characters where this key stands: it is "
          "never used",
          {k, t});
    case Kind::kYearDisagrees:
      return text(
          "key \"%s\": %s in position 10 stands for the model years %s and %s, not %s: it is "
          "never used",
          {k, k.substr(0, 1), std::to_string(f.number),
           std::to_string(f.number + ModelYear::kCycle), t});
    case Kind::kNoQualifier:
      return text(
          "key \"%s\": the keys of section [%s] take no year or VIN start: it is never used",
          {k, s});
    case Kind::kSystemKey:
      return text(
          "key \"%s\": section [VIN_SYSTEM] has only the keys 1 (passenger cars) and 2 (trucks): "
          "it is never used",
          {k});
    case Kind::kUtf8InCp932:
      return std::string(
          tr("this line is in UTF-8, the file in Shift-JIS (CP932): its Japanese shows as "
             "garbage"));
    case Kind::kCp932InUtf8:
      return std::string(
          tr("this line is in Shift-JIS (CP932), the rest of the file in UTF-8: it makes the "
             "program read the whole file as Shift-JIS, so that the other lines' Japanese shows "
             "as garbage"));
    case Kind::kLostText:
      return std::string(tr("this line holds \"�\", text lost in a conversion between encodings"));
    case Kind::kUtf16WithoutBom:
      return std::string(
          tr("the file is in UTF-16 without a byte-order mark, which the program cannot read: "
             "save it as UTF-8, or as UTF-16 with a byte-order mark"));
    case Kind::kLongValue:
      return text(
          "the text of key \"%s\" is longer than the program shows: only its first %s characters "
          "are shown",
          {k, std::to_string(f.number)});
  }
  return {};
}

}  // namespace

int checkTable(const std::string& path, std::FILE* out, void (*message)(const std::string& text)) {
  platform::FileContents contents = platform::tryReadFile(path, DecodeTable::kMaxFileBytes);
  if (contents.missing) {
    message(text("no decode table at %s (%s)", {path, PositionDecoder::kNoTableMessage}));
    return 2;
  }
  if (!contents.problem.empty()) {
    message(text("cannot read table %s: %s", {path, tr(contents.problem)}));
    return 2;
  }
  std::string line;
  const std::size_t findings = TableCheck::check(contents.bytes, [&](const TableCheck::Finding& f) {
    line.assign(path).append(":").append(std::to_string(f.line)).append(": ");
    line.append(messageOf(f)).append("\n");
    std::fputs(line.c_str(), out);
  });
  std::fflush(out);
  if (contents.cut) {
    message(text("warning: table %s is larger than %s MiB; only its beginning is read",
                 {path, std::to_string(DecodeTable::kMaxFileBytes >> 20)}));
  }
  if (findings == 0) {
    message(text("table %s: nothing found", {path}));
    return 0;
  }
  message(text("table %s: %s findings", {path, std::to_string(findings)}));
  return 1;
}

}  // namespace gmvin
