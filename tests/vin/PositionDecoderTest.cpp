#include "PositionDecoder.h"

#include <gtest/gtest.h>

#include <string>

#include "DecodeTable.h"
#include "FakeVinWindow.h"

namespace gmvin {
namespace {

// Model-year keys: "K@V" is K in its position with V in position 10, and wins over the plain key
// "K", which stays the answer for every other year. Section "10" itself and "VIN_SYSTEM" are not
// keyed by year.
const char kYearTable[] =
    "[1]\n1=USA\n1@V=USA (1997)\n"
    "[3]\nC=Chevrolet truck\n"
    "[VIN_SYSTEM]\n1=car\n1@V=never used\n2=truck\n"
    "[45]\nFP=Camaro\nfp@w=Camaro (1998)\n"
    "[8_1]\nK=LT1\nk@v=L36\n"
    "[8_2]\nK=5.7\nK@V=\n"
    "[4_1]\nE=3001-4000\nE@T=4001-5000\n"
    "[4_2]\nE=hydraulic\n"
    "[5]\nC=4x2 pickup\nC@S=4x2 (1995)\n"
    "[10]\nV=1997\nW=1998\nT=1996\nV@V=never used\n"
    "[11]\n2=Ste-Therese\n2@W=Ste-Therese (1998)\n";

struct YearCase {
  const char* vin;
  const char* field;
  const char* expected;
};

const YearCase kYearCases[] = {
    {"1G1FP32K0V2139565", "LabelCountry", "USA (1997)"},
    {"1G1FP32K0W2139565", "LabelCountry", "USA"},         // another year: the plain key
    {"1G1FP32K0V2139565", "LabelVinSystem", "car"},       // not a VIN character's key
    {"1G1FP32K0V2139565", "Label_45C", "Camaro"},         // no key for this year
    {"1G1FP32K0W2139565", "Label_45C", "Camaro (1998)"},  // two-character key, any case
    {"1G1FP32K0V2139565", "Label_8_1C", "L36"},
    {"1G1FP32K0W2139565", "Label_8_1C", "LT1"},
    {"1G1FP32K0V2139565", "Label_8_2C", ""},     // an empty year value still wins
    {"1G1FP32K0V2139565", "Label_10C", "1997"},  // the year itself has no year keys
    {"1G1FP32K0W2139565", "Label_11C", "Ste-Therese (1998)"},
    {"1G1FP32K0V2139565", "Label_11C", "Ste-Therese"},
    {"1GCEC14W6TZ228585", "Label_45C", "4001-5000\nhydraulic\n4x2 pickup"},
    {"1GCEC14W6SZ228585", "Label_45C", "3001-4000\nhydraulic\n4x2 (1995)"},
};

TEST(PositionDecoderTest, ModelYearKeysWinForTheirYearOnly) {
  const DecodeTable table = DecodeTable::fromBytes(kYearTable);
  for (const YearCase& c : kYearCases) {
    SCOPED_TRACE(std::string(c.vin) + " " + c.field);
    testing::FakeVinWindow window;
    PositionDecoder::fill(*Vin::from(c.vin), table, window);
    EXPECT_EQ(window.texts[c.field], c.expected);
  }
}

}  // namespace
}  // namespace gmvin
