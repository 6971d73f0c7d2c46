#include "VinText.h"

#include <gtest/gtest.h>

#include <string>

namespace gmvin {
namespace {

struct CleanCase {
  std::string input;
  std::string cleaned;
  bool printable;  // whether the cleaned text can be a VIN's text
};

const CleanCase kCleanCases[] = {
    {"2g1fp32k0v2139565", "2G1FP32K0V2139565", true},
    {"1GCEC14W6TZ228585\t\r\n", "1GCEC14W6TZ228585", true},  // a spreadsheet cell's line end
    {"  1gcec14w6tz228585 ", "1GCEC14W6TZ228585", true},
    {"1GCEC14W 6TZ228585", "1GCEC14W 6TZ228585", true},  // blanks inside stay
    {"1GCEC14W\t6TZ228585", "1GCEC14W\t6TZ228585", false},
    {"2G1FP32K0V2139\xC3\xA9"
     "5",
     "2G1FP32K0V2139\xC3\xA9"
     "5",
     false},  // é stays as it is
    {std::string("2G1FP32K0V21395\0"
                 "5",
                 17),
     std::string("2G1FP32K0V21395\0"
                 "5",
                 17),
     false},
    {" \t\r\n", "", true},
    {"", "", true},
    {"~!az{", "~!AZ{", true},
    // Full-width digits and letters (Excel or the input method), ideographic spaces around.
    {"\u3000２Ｇ１ＦＰ３２Ｋ０Ｖ２１３９５６５\u3000\r\n", "2G1FP32K0V2139565", true},
    {"２ｇ１ｆｐ32k0v2139565", "2G1FP32K0V2139565", true},
    {"０９ＡＺａｚ", "09AZAZ", true},  // the ends of the three ranges
    {"１Ｇ\u3000Ｃ", "1G C", true},    // an ideographic space inside is a space, as a blank is
    // Their neighbours stay: U+FF0F, U+FF1A, U+FF20, U+FF3B, U+FF40, U+FF5B, U+3001.
    {"／：＠［｀｛、", "／：＠［｀｛、", false},
    {"2G1FP32K0V213956\xEF\xBC", "2G1FP32K0V213956\xEF\xBC", false},  // cut off: stays
};

TEST(VinTextTest, CleanDropsBlanksAroundAndUpperCases) {
  for (const CleanCase& c : kCleanCases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(VinText::clean(c.input), c.cleaned);
    EXPECT_EQ(VinText::isPrintableAscii(VinText::clean(c.input)), c.printable);
  }
}

// The character rules that each front end applies to its own character type.
TEST(VinTextTest, CharacterRulesAreTheSameForEveryCharacterType) {
  const struct {
    char32_t c;
    char32_t upper;
    bool printable;
  } cases[] = {
      {U'a', U'A', true},
      {U'z', U'Z', true},
      {U'A', U'A', true},
      {U'`', U'`', true},
      {U'{', U'{', true},
      {U' ', U' ', true},
      {U'~', U'~', true},
      {0x1F, 0x1F, false},
      {0x7F, 0x7F, false},
      {0xA0, 0xA0, false},
      {U'é', U'é', false},
      {U'\t', U'\t', false},
      {0x0061 + 0x10000, 0x10061, false},
      {0xFF10, U'0', true},
      {0xFF19, U'9', true},
      {0xFF21, U'A', true},
      {0xFF3A, U'Z', true},
      {0xFF41, U'A', true},
      {0xFF5A, U'Z', true},
      {0x3000, U' ', true},
      {0xFF0F, 0xFF0F, false},
      {0xFF1A, 0xFF1A, false},
      {0xFF20, 0xFF20, false},
      {0xFF3B, 0xFF3B, false},
      {0xFF40, 0xFF40, false},
      {0xFF5B, 0xFF5B, false},
      {0x3001, 0x3001, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<unsigned>(c.c));
    EXPECT_EQ(VinText::entered(c.c), c.upper);
    EXPECT_EQ(VinText::isPrintableAscii(VinText::entered(c.c)), c.printable);
    if (c.c <= 0xFFFF) {
      const auto c16 = static_cast<char16_t>(c.c);
      EXPECT_EQ(VinText::entered(c16), static_cast<char16_t>(c.upper));
      EXPECT_EQ(VinText::isPrintableAscii(VinText::entered(c16)), c.printable);
      const auto wide = static_cast<wchar_t>(c.c);
      EXPECT_EQ(VinText::entered(wide), static_cast<wchar_t>(c.upper));
      EXPECT_EQ(VinText::isPrintableAscii(VinText::entered(wide)), c.printable);
    }
    if (c.c <= 0xFF) {  // a byte, which char may hold as a negative number
      EXPECT_EQ(VinText::entered(static_cast<char>(c.c)), static_cast<char>(c.upper));
      EXPECT_EQ(VinText::isPrintableAscii(static_cast<char>(c.c)), c.printable);
    }
    // The UTF-8 form of the character, inside a text, goes by the same rule.
    if (c.c >= 0x800 && c.c <= 0xFFFF) {
      const std::string utf8 = {static_cast<char>(0xE0 | c.c >> 12),
                                static_cast<char>(0x80 | (c.c >> 6 & 0x3F)),
                                static_cast<char>(0x80 | (c.c & 0x3F))};
      const std::string cleaned = VinText::clean("A" + utf8 + "A");
      EXPECT_EQ(VinText::isPrintableAscii(cleaned), c.printable);
      const std::string expected = {'A', static_cast<char>(c.upper), 'A'};
      if (c.printable) {
        EXPECT_EQ(cleaned, expected);
      }
    }
  }
  // A whole text is judged byte by byte, also when it is a std::string.
  EXPECT_FALSE(VinText::isPrintableAscii(std::string("1GCEC14W\t6TZ228585")));
  EXPECT_TRUE(VinText::isPrintableAscii(std::string("1GCEC14W 6TZ228585")));
}

// A VIN read from a door or windshield label by a scanner comes with the label's import mark.
TEST(VinTextTest, ScannedLabelIsTheSeventeenAfterItsImportMark) {
  const struct {
    std::string_view input;  // as clean() gives it
    std::string_view vin;
  } cases[] = {
      {"I2G1FP32K0V2139565", "2G1FP32K0V2139565"},
      {"I1GCEC14W6TZ228585", "1GCEC14W6TZ228585"},
      {"I2G1FP32K1V2139565", "I2G1FP32K1V2139565"},  // the 17 fail the check digit
      {"X2G1FP32K0V2139565", "X2G1FP32K0V2139565"},  // not the import mark
      {"2G1FP32K0V2139565I", "2G1FP32K0V2139565I"},  // the mark leads
      {"II2G1FP32K0V2139565", "II2G1FP32K0V2139565"},
      {"2G1FP32K0V2139565", "2G1FP32K0V2139565"},
      {"I", "I"},
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(VinText::withoutScanMark(c.input), c.vin);
    EXPECT_EQ(VinText::isScannedLabel(c.input), c.vin != c.input);
  }
  // Full-width or in lower case, as clean() takes it.
  EXPECT_EQ(VinText::withoutScanMark(VinText::clean("ｉ２Ｇ１ＦＰ３２Ｋ０Ｖ２１３９５６５")),
            "2G1FP32K0V2139565");
}

}  // namespace
}  // namespace gmvin
