#include "output/ExcelText.h"

#include <gtest/gtest.h>

#include <string>

namespace gmvin {
namespace {

TEST(ExcelTextTest, TextsExcelWouldRunOrChange) {
  const struct {
    const char* text;
    bool changed;
  } cases[] = {
      // Formulas, and what Excel takes as one.
      {"=HYPERLINK(\"http://example.com\")", true},
      {"+81-90-1234-5678", true},
      {"-2+3", true},
      {"@SUM(A1)", true},
      {"\t=1", true},
      {"\r=1", true},
      // Numbers Excel shows otherwise: leading zeros, more than 11 or 15 digits, trailing zeros.
      {"00123", true},
      {"0901234567", true},
      {"012345", true},
      {"12345678901234567", true},
      {"123456789012", true},
      {"1.50", true},
      {".5", true},
      {"1.", true},
      {"1e5", true},
      {"1,234", true},
      {"(123)", true},
      {"50%", true},
      {"$12", true},
      {"¥1000", true},
      {"１２３", true},  // full-width digits: Japanese Excel reads them as a number
      // Dates and times.
      {"1-2", true},
      {"2024/1/5", true},
      {"3:30", true},
      {"5 pm", true},
      {"1 2/3", true},
      {"2月3日", true},
      {"1-Jan", true},
      {"Jan-05", true},
      {"March 2024", true},
      {"H31.4.1", true},
      {"R1/5/1", true},
      // Shown as they are: whole numbers and short decimals, and every other text.
      {"1997", false},
      {"139565", false},
      {"0", false},
      {"5.7", false},
      {"0.25", false},
      {"12345678901", false},
      {"", false},
      {"2G1FP32K0V2139565", false},
      {"4.3 L", false},
      {"V8", false},
      {"1/2 Ton Nominal", false},
      {"6,001-7,000 lbs.", false},
      {"山田 太郎", false},
      {"Chevrolet Camaro", false},
      {"Jan", false},
      {"Hydraulic", false},
      {"HX12", false},
      {" =1", false},  // a blank first: text to Excel
      {"-", false},    // a sign alone: no formula
      {"=", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ExcelText::isChanged(c.text), c.changed) << c.text;
}

TEST(ExcelTextTest, AsTextIsTheFormulaThatGivesTheText) {
  EXPECT_EQ(ExcelText::asText("00123"), "=\"00123\"");
  EXPECT_EQ(ExcelText::asText("=HYPERLINK(\"x\")"), "=\"=HYPERLINK(\"\"x\"\")\"");
  EXPECT_EQ(ExcelText::asText("+81-90"), "=\"+81-90\"");
  // A text constant holds at most 255 characters: longer texts in pieces joined by "&".
  const std::string longText = "=" + std::string(300, 'a');
  EXPECT_EQ(ExcelText::asText(longText),
            "=\"=" + std::string(254, 'a') + "\"&\"" + std::string(46, 'a') + "\"");
  std::string wide = "=";
  for (int i = 0; i < 300; ++i)
    wide += "字";
  const std::string pieces = ExcelText::asText(wide);
  EXPECT_EQ(pieces.find("\"&\""), 2 + 1 + 254 * 3);
  // Beyond a formula's 8192 characters, a leading apostrophe keeps it from being run.
  const std::string huge = "=" + std::string(9000, 'a');
  EXPECT_EQ(ExcelText::asText(huge), "'" + huge);
}

}  // namespace
}  // namespace gmvin
