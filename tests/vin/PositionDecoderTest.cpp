#include "PositionDecoder.h"

#include <gtest/gtest.h>

#include <string>

#include "DecodeTable.h"
#include "FakeVinWindow.h"
#include "TableIndex.h"

namespace gmvin {
namespace {

// Keys qualified by the model year (positions 10 and 7) and the start of the VIN (its first five,
// four or three characters): the most specific one the table holds wins, one with the year over
// one without, then the longer prefix.
const char kQualifiedTable[] =
    "[1]\n1=USA\n1@1997=USA (1997)\n"
    "[3]\n1=Chevrolet\n1/1G1=Chevrolet (1G1)\nC=Chevrolet truck\n"
    "[VIN_SYSTEM]\n1=car\n1@1997=never asked: the VIN system is no VIN character\n2=truck\n"
    "[45]\nFP=Camaro\nfp@1998/1g1=Camaro (1998, 1G1)\n"
    "[8_1]\nK=LT1\nK@1997=L36\nK@1997/1G1=L36 (1G1)\nK@2027=LX7\nK/1G1FP=the Camaro's K\n"
    "K@V=never asked: the letter form of position 10\n"
    "[8_2]\nK=5.7\nK@1997=\n"
    "[5]\nC=4x2\nC/1GCE=4x2 (1GCE)\nC@1996/1GCE=4x2 (1996, 1GCE)\nC/1GCEC=4x2 (1GCEC)\n"
    "[8B_1]\nR=L31\nR@1999=L31 (1999)\nR@2029=L8T (2029)\n"
    "[8B_2]\nR=5.7 L\nR@1999/4KD=7.8 L (1999)\nR@2029=6.6 L (2029)\n"
    "[8B_3]\nR@1999/4KD=V8\nR@2029/4KD=V8\n"
    "[10]\nV=1997 / 2027\nV@1997=1997\nV@2027=2027\nT@1996=1996\n"
    "X=1999 / 2029\nX@1999=1999\nX@2029=2029\n"
    "[BOTH_YEARS]\n4KD=GMC medium duty\n1GBJ=Chevrolet medium duty\n";

struct Case {
  const char* vin;
  const char* field;
  const char* expected;
};

const Case kCases[] = {
    // 1997: a digit in position 7.
    {"1G1FP32K0V2139565", "LabelCountry", "USA (1997)"},
    {"1G1FP32K0V2139565", "LabelMAKE", "Chevrolet (1G1)"},
    {"1G1FP32K0V2139565", "LabelVinSystem", "car"},
    {"1G1FP32K0V2139565", "Label_45C", "Camaro"},
    {"1G1FP32K0V2139565", "Label_8_1C", "L36 (1G1)"},  // the year and maker over the year
    {"1G1FP32K0V2139565", "Label_8_2C", ""},           // an empty year value still wins
    {"1G1FP32K0V2139565", "Label_10C", "1997"},
    {"1G2FP32K0V2139565", "Label_8_1C", "L36"},  // another maker: the year alone
    {"1G2FP32K0V2139565", "Label_45C", "Camaro"},
    // 1998: no key of that year but the car line's.
    {"1G1FP32K0W2139565", "LabelCountry", "USA"},
    {"1G1FP32K0W2139565", "Label_45C", "Camaro (1998, 1G1)"},  // any letter case
    {"1G1FP32K0W2139565", "Label_8_1C", "the Camaro's K"},     // the line without a year
    {"1G1FP32K0W2139565", "Label_8_2C", "5.7"},
    {"1G1FP32K0W2139565", "Label_10C", "不明"},
    // A letter in position 7: V is 2027.
    {"1G1FP3CK0V2139565", "Label_8_1C", "LX7"},
    {"1G1FP3CK0V2139565", "Label_10C", "2027"},
    {"1G1FP3CK0V2139565", "LabelCountry", "USA"},
    // U names no year: only the keys without one.
    {"1G1FP32K0U2139565", "Label_8_1C", "the Camaro's K"},
    {"1G1FP32K0U2139565", "Label_10C", "不明"},
    // Neither digit nor letter in position 7: both years, the earlier's text first.
    {"1G1FP3*K0V2139565", "Label_10C", "1997 / 2027"},
    {"1G1FP3*K0V2139565", "Label_8_1C", "L36 (1G1)"},  // the most specific has only 1997
    // Trucks alike.
    {"1GCEC14W6TZ228585", "Label_45C", "不明\n不明\n4x2 (1996, 1GCE)"},  // a year over none
    {"1GCEC14W6TZ228585", "Label_10C", "1996"},
    {"1GCEC14W6SZ228585", "Label_45C", "不明\n不明\n4x2 (1GCEC)"},  // five characters over four
    // A maker listed in [BOTH_YEARS]: both years of X (1999 and 2029) whatever position 7 holds.
    {"4KDC4B1R0XJ801234", "Label_10C", "1999 / 2029"},
    {"4KDC4B1R0XJ801234", "Label_8_1C", "L31 (1999) / L8T (2029)"},
    {"4KDC4B1R0XJ801234", "Label_8_2C", "7.8 L (1999)"},  // 2029 has no key as specific
    {"4KDC4B1R0XJ801234", "Label_8_3C", "V8"},            // one text for both years
    {"4KBC4B1R0XJ801234", "Label_10C", "1999"},           // a maker not listed
    {"4KBC4B1R0XJ801234", "Label_8_1C", "L31 (1999)"},
    {"1GBJ6C1R0XJ801234", "Label_10C", "1999 / 2029"},  // four characters listed
    {"1GBK6C1R0XJ801234", "Label_10C", "1999"},
};

TEST(PositionDecoderTest, TheMostSpecificQualifiedKeyWins) {
  const DecodeTable table = DecodeTable::fromBytes(kQualifiedTable);
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.vin) + " " + c.field);
    testing::FakeVinWindow window;
    PositionDecoder::fill(*Vin::from(c.vin), table, window);
    EXPECT_EQ(window.texts[c.field], c.expected);
  }
}

// Keys of spans of years and of VIN starts up to seven characters: a key with years answers its
// years only, the longest start first, the shortest span among those of one start.
const char kSpanTable[] =
    "[5]\nC=4x2 full-size\n"
    "C@1988-1998/1GCEC14=C1500 pickup (1988-98)\n"
    "C@2000-2001/1GCEC1=a wider span, earlier in the file\n"
    "C@1999-2006/1GCEC1=Silverado 1500 (1999-2006)\nC@2000/1GCEC1=Silverado 1500 (2000)\n"
    "C@1999-2006/1GCEC14=Silverado 1500 regular cab\n"
    "C@199-2000=bad year\nC/1G=short start\nC/1GCEC14V=long start\nC@2000-1999=reversed\n"
    "R@1987-1991/1GN=R Conventional\n"
    "[8B_1]\nR@1995-2003/4KD=7.2 L (1995-2003)\nR@2020-2029/4KD=6.6 L (2020-29)\n"
    "R@1999-2029/4KB=one span for both\n"
    "[6]\n8=4-door station wagon\n87@1981-1986=Coupe (GM body style 87)\n"
    "[6B]\n8=8\n87@1981-1986=never asked for a truck\n"
    "[BOTH_YEARS]\n4KD=GMC medium duty\n4KB=GMC medium duty\n";

const Case kSpanCases[] = {
    {"1GCEC14V2YZ250338", "Label_45C", "不明\n不明\nSilverado 1500 regular cab"},  // 7 over 6
    {"1GCEC19V2YZ250338", "Label_45C", "不明\n不明\nSilverado 1500 (2000)"},  // the shortest span
    {"1GCEC19V23Z250338", "Label_45C", "不明\n不明\nSilverado 1500 (1999-2006)"},
    {"1GCEC14V2SZ250338", "Label_45C", "不明\n不明\nC1500 pickup (1988-98)"},
    {"1GCEC14V28Z250338", "Label_45C", "不明\n不明\n4x2 full-size"},  // no span holds 2008
    {"1GCEC14V2UZ250338", "Label_45C", "不明\n不明\n4x2 full-size"},  // U names no year
    {"1GNKRGED2BJ100000", "Label_45C", "不明\n不明\n不明"},  // 2011: the 1980s' key is not asked
    {"1GNKR13K2MJ100000", "Label_45C", "不明\n不明\nR Conventional"},
    {"4KDC4B1R0XJ801234", "Label_8_1C", "7.2 L (1995-2003) / 6.6 L (2020-29)"},  // both years
    {"4KBC4B1R0XJ801234", "Label_8_1C", "one span for both"},
    // A car's positions 6 and 7 together where a key of both reaches the VIN, else position 6.
    {"1G1AP87H2CL100000", "Label_6C", "Coupe (GM body style 87)"},
    {"1G1AP87H2HL100000", "Label_6C", "4-door station wagon"},  // 1987: the span ends before
    {"1G1AP81H2CL100000", "Label_6C", "4-door station wagon"},
    {"1GCAP87H2CL100000", "Label_6C", "8"},  // a truck: position 6 alone, in [6B]
};

TEST(PositionDecoderTest, KeysAnswerTheYearsTheyAreWrittenForOnly) {
  const DecodeTable table = DecodeTable::fromBytes(kSpanTable);
  const TableIndex index(table);
  for (const TableLookup* lookup :
       {static_cast<const TableLookup*>(&table), static_cast<const TableLookup*>(&index)}) {
    for (const Case& c : kSpanCases) {
      SCOPED_TRACE(std::string(c.vin) + " " + c.field);
      testing::FakeVinWindow window;
      PositionDecoder::fill(*Vin::from(c.vin), *lookup, window);
      EXPECT_EQ(window.texts[c.field], c.expected);
    }
  }
}

// GM's medium-duty trucks of 1981-86 tell their engine by position 5 whatever position 4 (the
// GVWR) is: one key with "?" for position 4 answers them all, after the keys of its own length
// without "?" and before every shorter one.
const char kAnyFourthTable[] =
    "[8B_2]\nA@1981-1986/1GB?6=5.7 L\nA@1981-1986/1GBM6=5.7 L (M)\nA=plain\n"
    "[8B_3]\nA@1981-1986/1GBJ=V8 (1GBJ)\na@1981-1986/1gb?6=V8\nA/1GB?6D1=no years\n"
    "A@1981-1986/1GB?6D1=V8 (1GB?6D1)\nA@1984/1GB?6=V8 (1984)\n";

const Case kAnyFourthCases[] = {
    {"1GBJ6C1A0EV100000", "Label_8_2C", "5.7 L"},
    {"1GBE6C1A0EV100000", "Label_8_2C", "5.7 L"},      // another position 4
    {"1GBM6C1A0EV100000", "Label_8_2C", "5.7 L (M)"},  // its own five characters first
    {"1GBJ7C1A0EV100000", "Label_8_2C", "plain"},      // another position 5
    {"1GCJ6C1A0EV100000", "Label_8_2C", "plain"},      // another maker
    {"1GBJ6C1A0HV100000", "Label_8_2C", "plain"},      // 1987
    {"1GBJ6C1A0FV100000", "Label_8_3C", "V8"},         // five with "?" over four
    {"1GBJ7C1A0FV100000", "Label_8_3C", "V8 (1GBJ)"},
    {"1GBJ6C1A0EV100000", "Label_8_3C", "V8 (1984)"},     // the shorter span within one shape
    {"1GBK6D1A0FV100000", "Label_8_3C", "V8 (1GB?6D1)"},  // seven with "?" over five
    {"1GBK6D1A0HV100000", "Label_8_3C", "no years"},
};

TEST(PositionDecoderTest, AnAnyFourthKeyAnswersEveryPosition4) {
  const DecodeTable table = DecodeTable::fromBytes(kAnyFourthTable);
  const TableIndex index(table);
  for (const TableLookup* lookup :
       {static_cast<const TableLookup*>(&table), static_cast<const TableLookup*>(&index)}) {
    for (const Case& c : kAnyFourthCases) {
      SCOPED_TRACE(std::string(c.vin) + " " + c.field);
      testing::FakeVinWindow window;
      PositionDecoder::fill(*Vin::from(c.vin), *lookup, window);
      EXPECT_EQ(window.texts[c.field], c.expected);
    }
  }
}

// A maker whose position 7 does not tell the model year ([BOTH_YEARS]), where [10] tells it for
// some VIN starts: there every field answers that year's keys alone, as the model year shows it.
const char kToldYearTable[] =
    "[BOTH_YEARS]\nJ8D=Chevrolet W-series, built by Isuzu\n"
    "[10]\nB@1981=1981\nB@2011=2011\n"
    "B@1981/J8D=1981\n"                       // only 1981 for the maker as a whole
    "B@1981/J8DC5=1981\nB@2011/J8DC5=2011\n"  // a start that both years have
    "B@2011/J8DC6A=2011\n"                    // a longer start that only 2011 has
    "C=1982 / 2012\n"                         // no year: the same key for both
    "[6B]\nA@1981=1981 series\nA@2011=2011 series\nA@1982=1982 series\nA@2012=2012 series\n"
    "A@1983=1983 series\nA@2013=2013 series\n"
    "[7B]\nR@1981=Truck\nR@2011=Airbags: Roof Side\n"
    "[8B_2]\nN@1981=5.8 L\nN@2011/J8D=5.2 L (2011, J8D)\n";

const Case kToldYearCases[] = {
    // [10] prefers 1981's key for the maker: 1981's keys only, even where 2011's is preferred.
    {"J8DC7ARN9BM661422", "Label_10C", "1981"},
    {"J8DC7ARN9BM661422", "Label_6C", "1981 series"},
    {"J8DC7ARN9BM661422", "Label_7C", "Truck"},
    {"J8DC7ARN9BM661422", "Label_8_2C", "5.8 L"},
    // A longer start of 2011's: 2011's keys only.
    {"J8DC6ARN9BM661422", "Label_10C", "2011"},
    {"J8DC6ARN9BM661422", "Label_6C", "2011 series"},
    {"J8DC6ARN9BM661422", "Label_7C", "Airbags: Roof Side"},
    {"J8DC6ARN9BM661422", "Label_8_2C", "5.2 L (2011, J8D)"},
    // Keys of one tier for both years: both years, as before.
    {"J8DC5ARN9BM661422", "Label_10C", "1981 / 2011"},
    {"J8DC5ARN9BM661422", "Label_6C", "1981 series / 2011 series"},
    {"J8DC5ARN9BM661422", "Label_8_2C", "5.2 L (2011, J8D)"},  // the preferred key of the two
    // One key without years answers both: it tells neither.
    {"J8DC7ARN9CM661422", "Label_10C", "1982 / 2012"},
    {"J8DC7ARN9CM661422", "Label_6C", "1982 series / 2012 series"},
    // No key of [10]: both years.
    {"J8DC7ARN9DM661422", "Label_10C", "不明"},
    {"J8DC7ARN9DM661422", "Label_6C", "1983 series / 2013 series"},
};

TEST(PositionDecoderTest, TheYearTheModelYearTellsIsTheYearOfEveryField) {
  const DecodeTable table = DecodeTable::fromBytes(kToldYearTable);
  const TableIndex index(table);
  for (const TableLookup* lookup :
       {static_cast<const TableLookup*>(&table), static_cast<const TableLookup*>(&index)}) {
    for (const Case& c : kToldYearCases) {
      SCOPED_TRACE(std::string(c.vin) + " " + c.field);
      testing::FakeVinWindow window;
      PositionDecoder::fill(*Vin::from(c.vin), *lookup, window);
      EXPECT_EQ(window.texts[c.field], c.expected);
    }
  }
}

}  // namespace
}  // namespace gmvin
