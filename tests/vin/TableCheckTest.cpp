/*
 * Feeds whole tables, as raw bytes, to the table checker and compares the findings it reports with
 * the expected ones. The hand-broken tables are read from disk in five encodings and given three
 * kinds of line end; the other tests build small tables in memory, many of them with one fault.
 * findingsOf() gathers what the checker's callback receives, and expectFindings() compares that
 * list entry by entry, so the order of the findings counts as well as their content. Line numbers
 * start at 1, with a section's header counted as a line.
 */
#include "TableCheck.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace gmvin {
namespace {

using Kind = TableCheck::Finding::Kind;

const std::string kFixtures = GMVIN_FIXTURES;

// Binary mode keeps line ends, NUL bytes and Ctrl+Z as they are on disk. A file that cannot be
// opened gives an empty string, not an error, so the caller must check for that.
std::string bytesOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The views point at string literals here; a temporary string would leave them dangling. A
// `number` left at 0 means that the finding's number is not compared.
struct Expected {
  std::size_t line;
  Kind kind;
  std::string_view section, key, text;
  std::size_t number = 0;
};

// The checker also returns a count, which must equal the number of callback calls.
std::vector<TableCheck::Finding> findingsOf(std::string_view bytes) {
  std::vector<TableCheck::Finding> found;
  const std::size_t count =
      TableCheck::check(bytes, [&](const TableCheck::Finding& f) { found.push_back(f); });
  EXPECT_EQ(count, found.size());
  return found;
}

void expectFindings(const std::vector<TableCheck::Finding>& found,
                    const std::vector<Expected>& expected, const std::string& what) {
  // Sizes must match before the loop indexes `found`. ASSERT_EQ leaves only this function, so the
  // calling test goes on with its next table.
  ASSERT_EQ(found.size(), expected.size()) << what;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const Expected& e = expected[i];
    const TableCheck::Finding& f = found[i];
    EXPECT_EQ(f.line, e.line) << what << " #" << i;
    EXPECT_EQ(f.kind, e.kind) << what << " line " << e.line;
    EXPECT_EQ(f.section, e.section) << what << " line " << e.line;
    EXPECT_EQ(f.key, e.key) << what << " line " << e.line;
    EXPECT_EQ(f.text, e.text) << what << " line " << e.line;
    if (e.number != 0) EXPECT_EQ(f.number, e.number) << what << " line " << e.line;
  }
}

// What every encoding of fixtures/broken gets (make_broken_tables.py writes its lines); the
// characters that the long value on line 38 shows depend on the encoding.
std::vector<Expected> brokenFindings(std::size_t longValueShows) {
  return {
      {2, Kind::kBeforeSection, "", "K", ""},
      {6, Kind::kEarlierKey, "1", "2", "", 5},
      {7, Kind::kUnusedLetter, "1", "I", "I"},
      {8, Kind::kNoVinCharacter, "1", "Ｊ", "Ｊ", 0xFF2A},
      {11, Kind::kBadYear, "45", "FP@197", "197"},
      {12, Kind::kBadPrefix, "45", "FP/1G", "1G"},
      {13, Kind::kWrongSystem, "45", "FP/1GC", "1GC"},
      {14, Kind::kPrefixDisagrees, "45", "FP/1G1AB", "1G1AB"},
      {15, Kind::kKeyLength, "45", "FPX", "", 2},
      {16, Kind::kNoEquals, "45", "", ""},
      {17, Kind::kFullWidthEquals, "45", "", ""},
      {18, Kind::kOtherComment, "45", "", "#"},
      {19, Kind::kUnreadSection, "4 5", "", "45"},
      {21, Kind::kSecondSection, "1", "", "", 3},
      {25, Kind::kNoModelYear, "10", "U", ""},
      {26, Kind::kYearDisagrees, "10", "V@1998", "1998"},
      {27, Kind::kUnclosedHeader, "10", "", ""},
      {29, Kind::kFullWidthHeader, "10", "", ""},
      {31, Kind::kSystemKey, "VIN_SYSTEM", "3", ""},
      {32, Kind::kNoQualifier, "VIN_SYSTEM", "1@1997", ""},
      {35, Kind::kBadPrefix, "BOTH_YEARS", "4K", "4K"},
      {37, Kind::kNoKey, "11", "", ""},
      {38, Kind::kLongValue, "11", "B", "", longValueShows},
      {39, Kind::kLostText, "", "", ""},
  };
}

// `bytes` (of `encoding`'s file) with each LF replaced by `end`.
std::string withLineEnds(std::string_view bytes, std::string_view file, std::string_view end) {
  // The file's name alone tells the width and byte order, so a renamed fixture would have its line
  // ends replaced wrongly.
  const bool le = file.find("utf16le") != std::string_view::npos;
  const bool be = file.find("utf16be") != std::string_view::npos;
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // Only an even offset starts a UTF-16 unit; the two-byte mark at the front keeps that true.
    // Without this test the bytes 00 0A 00 30, which are U+0A00 and U+3000, would seem to hold an
    // LF at offset 1.
    if (le && i % 2 == 0 && bytes[i] == '\n' && i + 1 < bytes.size() && bytes[i + 1] == '\0') {
      for (char c : end)
        out.append({c, '\0'});
      // Skips the second byte of the LF; the loop's own step then lands on the next unit.
      ++i;
    } else if (be && i % 2 == 0 && bytes[i] == '\0' && i + 1 < bytes.size() &&
               bytes[i + 1] == '\n') {
      for (char c : end)
        out.append({'\0', c});
      ++i;
    } else if (!le && !be && bytes[i] == '\n') {
      // A plain byte test is enough here, because neither UTF-8 nor Shift-JIS uses 0x0A inside a
      // longer character.
      out += end;
    } else {
      out += bytes[i];
    }
  }
  return out;
}

TEST(TableCheckTest, AHandBrokenTableGetsExactlyItsFindingsOnTheirLines) {
  const struct {
    const char* file;
    // In UTF-16, 2047 bytes hold 1023 whole two-byte characters, with one byte left over.
    std::size_t longValueShows;  // 2047 bytes of the file: ASCII is one byte, in UTF-16 two
  } cases[] = {
      {"broken-utf8.ini", 2047},    {"broken-utf8-bom.ini", 2047}, {"broken-utf16le.ini", 1023},
      {"broken-utf16be.ini", 1023}, {"broken-cp932.ini", 2047},
  };
  for (const auto& c : cases) {
    const std::string bytes = bytesOf(kFixtures + "/broken/" + c.file);
    ASSERT_FALSE(bytes.empty()) << c.file;
    std::vector<Expected> expected = brokenFindings(c.longValueShows);
    // Only there is line 40 in another encoding than the rest: UTF-8 in a Shift-JIS file.
    if (std::string_view(c.file) == "broken-cp932.ini") {
      expected.push_back({40, Kind::kUtf8InCp932, "", "", ""});
    }
    // The same line numbers are expected for all three ends, so CR LF must count as one line end
    // and a lone CR as a full one.
    for (std::string_view end : {"\n", "\r\n", "\r"}) {
      const std::string what = std::string(c.file) + (end == "\n"   ? " LF"
                                                      : end == "\r" ? " CR"
                                                                    : " CR LF");
      expectFindings(findingsOf(withLineEnds(bytes, c.file, end)), expected, what);
    }
  }
}

// Holds forms that come close to a fault: one key with different years or starts, a start too
// short to reach position 4 (C/1GC), a quoted empty value and a bare one, and a closing Ctrl+Z. V
// stands for both 1997 and 2027, as the year letters repeat after 30 years.
TEST(TableCheckTest, ACleanTableHasNoFindings) {
  const std::string table =
      "; 日本語の説明\n"
      "[1]\n2=カナダ\n1=United States\n"
      "[VIN_SYSTEM]\n1=Passenger car\n2=Truck\n"
      "[45]\nFP=Camaro\nfp@1997=Camaro 1997\nFP@1997/1G1FP=Camaro\nFP/2G1=Camaro (Canada)\n"
      "[4_1]\nC/1GC=C\nC/1GCC=C\n"
      "[8_1]\nK=\"\"\nK@2009=L99\n"
      "[10]\nV@1997=1997\nV@2027=2027\n"
      "[BOTH_YEARS]\n4KB=medium duty\n1GBJ6=\n"
      "\x1a";
  EXPECT_TRUE(findingsOf(table).empty());
}

TEST(TableCheckTest, AShiftJisLineInAUtf8TableIsTheOneNamed) {
  // One Shift-JIS line makes the program read the whole file as Shift-JIS: the other lines'
  // Japanese would show as garbage, so that line is the one to correct.
  std::string table = "[11]\nA=ボルチモア\nB=ドラビル\n";
  table += "C=\x83\x8A\x83\x93\x83\x5E\n";  // "リンタ" in Shift-JIS
  table += "D=ウェンツビル\n";
  expectFindings(findingsOf(table), {{4, Kind::kCp932InUtf8, "", "", ""}}, "mixed");
}

TEST(TableCheckTest, AFileInUtf16WithoutAByteOrderMarkIsOneFinding) {
  const std::string_view ascii = "[1]\r\n1=United States\r\n";
  std::string le, be;
  for (char c : ascii) {
    // Pairing each character with a NUL gives valid UTF-16 only because the text is ASCII.
    le.append({c, '\0'});
    be.append({'\0', c});
  }
  expectFindings(findingsOf(le), {{1, Kind::kUtf16WithoutBom, "", "", ""}}, "LE");
  expectFindings(findingsOf(be), {{1, Kind::kUtf16WithoutBom, "", "", ""}}, "BE");
}

// A blank, full-width characters, a hyphen for an underscore or one missing character still lead
// to a known name. [8_5] gets no suggestion, though it is one digit from 8_1. The entry below the
// header must add no finding of its own.
TEST(TableCheckTest, AnUnreadSectionNamesTheSectionItResembles) {
  const struct {
    const char* header;
    const char* resembles;
  } cases[] = {
      {"[4 5]", "45"},
      {"[８＿１]", "8_1"},
      {"[8B-2]", "8B_2"},
      {"[VINSYSTEM]", "VIN_SYSTEM"},
      {"[BOTH_YEAR]", "BOTH_YEARS"},
      {"[8_5]", ""},
      {"[12]", ""},
      {"[Notes]", ""},
  };
  for (const auto& c : cases) {
    const std::string table = std::string(c.header) + "\nA=a\n";
    const auto found = findingsOf(table);
    ASSERT_EQ(found.size(), 1u) << c.header;
    EXPECT_EQ(found[0].kind, Kind::kUnreadSection) << c.header;
    EXPECT_EQ(found[0].text, c.resembles) << c.header;
  }
}

TEST(TableCheckTest, KeysAreJudgedByTheSectionTheyStandIn) {
  const struct {
    const char* section;
    const char* key;
    Kind kind;  // kNoKey standing for "no finding"
  } cases[] = {
      {"1", "1", Kind::kNoKey},
      {"1", "o", Kind::kUnusedLetter},  // lower case counts as the letter
      {"1", "*", Kind::kNoVinCharacter},
      {"1", "1 G", Kind::kNoVinCharacter},
      {"45", "F", Kind::kKeyLength},
      {"45", "FP@2039", Kind::kNoKey},
      {"45", "FP@2040", Kind::kBadYear},
      {"45", "FP@1979", Kind::kBadYear},
      {"45", "FP@97", Kind::kBadYear},
      {"45", "FP/1G1FP32X", Kind::kBadPrefix},  // more than seven
      {"45", "FP/1G1FP32", Kind::kNoKey},
      {"45", "FP@1995-2000/1G1FP", Kind::kNoKey},
      {"45", "FP@1997-1995", Kind::kBadSpan},
      {"45", "FP@1997x", Kind::kBadQualifier},
      {"45", "FP/1G1@1997", Kind::kBadQualifier},
      {"6", "3/1G1FP3", Kind::kNoKey},
      {"6", "37", Kind::kNoKey},  // a car's body style number before 1987: positions 6 and 7
      {"6", "378", Kind::kKeyLength},
      {"6", "3/1G1FP2", Kind::kPrefixDisagrees},
      {"7B", "4/1GCEK14", Kind::kNoKey},
      {"7B", "4/1GCEK12", Kind::kPrefixDisagrees},
      {"45", "FP/1GI", Kind::kBadPrefix},
      {"45", "FP/1G1fp", Kind::kNoKey},  // letter case does not count
      {"45", "FP/1G9", Kind::kWrongSystem},
      {"5", "K/1GCEK", Kind::kNoKey},
      {"5", "K/1GCEC", Kind::kPrefixDisagrees},
      {"5", "K/1G1EK", Kind::kWrongSystem},
      {"4_1", "E/1GCEK", Kind::kNoKey},
      {"4_1", "E/1GCC", Kind::kPrefixDisagrees},
      {"11", "B/1GC", Kind::kNoKey},  // read in both systems
      {"10", "0", Kind::kNoModelYear},
      {"10", "9@2039", Kind::kNoKey},
      {"10", "9@2029", Kind::kYearDisagrees},
      {"10", "V@1990-1999", Kind::kNoKey},
      {"10", "V@2000-2010", Kind::kYearDisagrees},
      {"VIN_SYSTEM", "2", Kind::kNoKey},
      {"VIN_SYSTEM", "12", Kind::kSystemKey},
      {"VIN_SYSTEM", "2/1GC", Kind::kNoQualifier},
      // "?" is any position 4 of a start of 5 to 7, and a fault anywhere else.
      {"8B_2", "A@1981-1986/1GB?6", Kind::kNoKey},
      {"8B_2", "A/1gb?6d1", Kind::kNoKey},
      {"8B_2", "A/1GB?", Kind::kBadPrefix},
      {"8B_2", "A/1G?J6", Kind::kBadPrefix},
      {"8B_2", "A/1GBJ?", Kind::kBadPrefix},
      {"8B_2", "A/1GB?6?", Kind::kBadPrefix},
      {"8B_2", "A/1GB?I", Kind::kBadPrefix},     // the other characters still VIN's
      {"8B_2", "A/1G1?6", Kind::kWrongSystem},   // a car's start in a truck's section
      {"4_1", "E/1GC?K", Kind::kNoKey},          // "?" where the key stands agrees with it
      {"5", "K/1GC?C", Kind::kPrefixDisagrees},  // position 5 still does not
      {"45", "FP/1G1?C", Kind::kPrefixDisagrees},
      {"45", "FP/1G1?P3", Kind::kNoKey},
      {"BOTH_YEARS", "4KBC1", Kind::kNoKey},
      {"BOTH_YEARS", "4KBC1A", Kind::kBadPrefix},
      {"BOTH_YEARS", "4KB@1995", Kind::kNoQualifier},
  };
  for (const auto& c : cases) {
    // Each row gets a table of its own, so no key can count as a repeat of another row's. The
    // start must agree with the key at the section's positions: in section 6, 3/1G1FP2 fails
    // because position 6 is 2. In section 10, V@1990-1999 passes because the span holds 1997,
    // while 2000-2010 holds neither 1997 nor 2027.
    const std::string table = "[" + std::string(c.section) + "]\n" + c.key + "=text\n";
    const auto found = findingsOf(table);
    if (c.kind == Kind::kNoKey) {
      EXPECT_TRUE(found.empty()) << c.section << " " << c.key;
    } else {
      // Stops the whole test, later rows included, since found[0] must exist below.
      ASSERT_EQ(found.size(), 1u) << c.section << " " << c.key;
      EXPECT_EQ(found[0].kind, c.kind) << c.section << " " << c.key;
      EXPECT_EQ(found[0].line, 2u);
    }
  }
}

TEST(TableCheckTest, AKeyEarlierInAnyLetterCaseHidesTheLaterOne) {
  const std::string table = "[8_2]\nk@1987=2.0 L\nK=3.8 L\nK@1987=2.2 L\n[8_3]\nK@1987=L4\n";
  expectFindings(findingsOf(table), {{4, Kind::kEarlierKey, "8_2", "K@1987", "", 2}}, "case");
}

}  // namespace
}  // namespace gmvin
