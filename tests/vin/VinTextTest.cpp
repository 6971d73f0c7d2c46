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
};

TEST(VinTextTest, CleanDropsBlanksAroundAndUpperCases) {
  for (const CleanCase& c : kCleanCases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(VinText::clean(c.input), c.cleaned);
    EXPECT_EQ(VinText::isPrintableAscii(VinText::clean(c.input)), c.printable);
  }
}

}  // namespace
}  // namespace gmvin
