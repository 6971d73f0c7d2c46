#include "KeyForm.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "AsciiCase.h"
#include "KeyQualifiers.h"

namespace gmvin {
namespace {

using KeyForm::Fault;

TEST(KeyFormTest, ReadsEveryFormAndNamesWhatIsWrong) {
  const struct {
    const char* text;
    const char* base;
    int firstYear, lastYear;
    const char* start;
    Fault fault;
  } cases[] = {
      {"C", "C", 0, 0, "", Fault::kNone},
      {"FP", "FP", 0, 0, "", Fault::kNone},
      {"", "", 0, 0, "", Fault::kNone},
      {"C@2000", "C", 2000, 2000, "", Fault::kNone},
      {"C@1988-1998", "C", 1988, 1998, "", Fault::kNone},
      {"C/1GC", "C", 0, 0, "1GC", Fault::kNone},
      {"C/1gcec14", "C", 0, 0, "1gcec14", Fault::kNone},
      {"C@1988-1998/1GCEC14", "C", 1988, 1998, "1GCEC14", Fault::kNone},
      {"@2000", "", 2000, 2000, "", Fault::kNone},  // an empty base, as an empty key is one
      // Whatever is not of the form is a plain key of its whole text.
      {"C@200", "C@200", 0, 0, "", Fault::kYear},
      {"C@20O0", "C@20O0", 0, 0, "", Fault::kYear},
      {"C@0000", "C@0000", 0, 0, "", Fault::kYear},
      {"C@V", "C@V", 0, 0, "", Fault::kYear},  // the letter form of position 10
      {"C@1988-98", "C@1988-98", 0, 0, "", Fault::kYear},
      {"C@1998-1988", "C@1998-1988", 0, 0, "", Fault::kSpan},
      {"C@1998-1998", "C@1998-1998", 0, 0, "", Fault::kSpan},  // one year is written "@1998"
      {"C/1G", "C/1G", 0, 0, "", Fault::kStart},
      {"C/1GCEC14V", "C/1GCEC14V", 0, 0, "", Fault::kStart},
      {"C/", "C/", 0, 0, "", Fault::kStart},
      {"C@2000x", "C@2000x", 0, 0, "", Fault::kTrailing},
      {"C/1GC@2000", "C/1GC@2000", 0, 0, "", Fault::kTrailing},
      {"C@2000@2001", "C@2000@2001", 0, 0, "", Fault::kTrailing},
      {"C/1GC/1GCE", "C/1GC/1GCE", 0, 0, "", Fault::kTrailing},
      // "?" stands for position 4 in a start of 5 to 7 characters, and nowhere else.
      {"V@1981-1986/1GB?4", "V", 1981, 1986, "1GB?4", Fault::kNone},
      {"V/1gb?4a", "V", 0, 0, "1gb?4a", Fault::kNone},
      {"V/1GB?4A1", "V", 0, 0, "1GB?4A1", Fault::kNone},
      {"V/1GB?", "V/1GB?", 0, 0, "", Fault::kStart},  // 4 characters: "?" would be all of it
      {"V/1G?", "V/1G?", 0, 0, "", Fault::kStart},
      {"V/?GBA4", "V/?GBA4", 0, 0, "", Fault::kStart},
      {"V/1G?A4", "V/1G?A4", 0, 0, "", Fault::kStart},
      {"V/1GBA?", "V/1GBA?", 0, 0, "", Fault::kStart},
      {"V/1GB??", "V/1GB??", 0, 0, "", Fault::kStart},
      {"V/1GB?4?", "V/1GB?4?", 0, 0, "", Fault::kStart},
      {"V/1GB?4A1?", "V/1GB?4A1?", 0, 0, "", Fault::kStart},
      {"V@1981?/1GB?4", "V@1981?/1GB?4", 0, 0, "", Fault::kTrailing},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const KeyForm::Parsed parsed = KeyForm::parse(c.text);
    EXPECT_EQ(parsed.key.base, c.base);
    EXPECT_EQ(parsed.key.firstYear, c.firstYear);
    EXPECT_EQ(parsed.key.lastYear, c.lastYear);
    EXPECT_EQ(parsed.key.start, c.start);
    EXPECT_EQ(parsed.fault, c.fault);
  }
}

TEST(KeyFormTest, AKeyReachesTheVinsOfItsStartAndYearsOnly) {
  const std::string_view vin = "1GCEC14V2YZ250338";
  const struct {
    const char* key;
    std::optional<int> year;
    bool reaches;
  } cases[] = {
      {"C", 2000, true},
      {"C", std::nullopt, true},
      {"C/1gcec14", 2000, true},  // any letter case
      {"C/1GCEC19", 2000, false},
      {"C/1GCE", 1980, true},
      {"C@2000", 2000, true},
      {"C@1999-2000", 2000, true},
      {"C@2000-2006", 2000, true},
      {"C@2001-2006", 2000, false},
      {"C@1988-1999", 2000, false},
      {"C@1988-2030", std::nullopt, false},  // years never answer a VIN of no known year
      {"C@1999-2006/1GCEC1", 2000, true},
      {"C@1999-2006/1GCEC2", 2000, false},
      {"C@200", 2000, false},  // a plain key of its text: its start is none, its base no VIN's
      // "?" is any character of position 4, in any letter case around it.
      {"C/1GC?C14", 2000, true},
      {"C/1gc?c1", 2000, true},
      {"C/1GC?C", 2000, true},
      {"C/1GC?K14", 2000, false},
      {"C/1GD?C", 2000, false},
      {"C/1GC?C15", 2000, false},
      {"C@2000/1GC?C", 2000, true},
      {"C@2001-2006/1GC?C", 2000, false},
      {"C/1GC?", 2000, false},  // not of the form
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    const KeyForm::Key key = KeyForm::parse(c.key).key;
    EXPECT_EQ(KeyForm::reaches(key, vin, c.year) && key.base == "C", c.reaches);
  }
}

// The one order of the keys that reach a VIN, each preferred to every later one: with years
// before without, then by the shape of the start, "?" just after the same length without it.
TEST(KeyFormTest, RanksTheShapesOfStartsInOneOrder) {
  const char* const ranked[] = {
      "C@2000/1GCEC14", "C@2000/1GC?C14", "C@2000/1GCEC1",
      "C@2000/1GC?C1",  "C@2000/1GCEC",   "C@2000/1GC?C",
      "C@2000/1GCE",    "C@2000/1GC",     "C@2000",
      "C/1GCEC14",      "C/1GC?C14",      "C/1GCEC1",
      "C/1GC?C1",       "C/1GCEC",        "C/1GC?C",
      "C/1GCE",         "C/1GC",          "C",
  };
  static_assert(std::size(ranked) == KeyForm::kTiers);
  const std::string_view vin = "1GCEC14V2YZ250338";
  for (std::size_t i = 0; i < std::size(ranked); ++i) {
    SCOPED_TRACE(ranked[i]);
    const KeyForm::Key key = KeyForm::parse(ranked[i]).key;
    ASSERT_TRUE(KeyForm::reaches(key, vin, 2000));
    EXPECT_EQ(key.tier(), i);
    for (std::size_t j = i + 1; j < std::size(ranked); ++j) {
      const KeyForm::Key later = KeyForm::parse(ranked[j]).key;
      EXPECT_TRUE(KeyForm::preferred(key, later)) << ranked[j];
      EXPECT_FALSE(KeyForm::preferred(later, key)) << ranked[j];
    }
  }
  // Within a tier, the shorter span of years.
  EXPECT_TRUE(KeyForm::preferred(KeyForm::parse("C@2000/1GC?C").key,
                                 KeyForm::parse("C@1999-2000/1GC?C").key));
}

// The word-wide folding of case must be the one rule, byte by byte, whatever the bytes beside.
TEST(KeyFormTest, WordsFoldCaseAsEachOfTheirBytesDoes) {
  std::uint64_t beside = 0x9E3779B97F4A7C15ULL;
  for (int byte = 0; byte < 256; ++byte) {
    for (int at = 0; at < 8; ++at) {
      beside = beside * 6364136223846793005ULL + 1442695040888963407ULL;
      const std::uint64_t word = (beside & ~(std::uint64_t{0xFF} << (8 * at))) | std::uint64_t(byte)
                                                                                     << (8 * at);
      std::uint64_t expected = 0;
      for (int i = 0; i < 8; ++i) {
        const auto b = static_cast<unsigned char>(word >> (8 * i));
        expected |= std::uint64_t{AsciiCase::lower(b)} << (8 * i);
      }
      ASSERT_EQ(AsciiCase::lowerBytes(word), expected) << byte << " at " << at;
    }
  }
}

// A VIN's starts pack as the same starts written as keys do, in any case, "?" for position 4 in
// the shapes that have it.
TEST(KeyFormTest, AVinsStartsPackAsKeysStarts) {
  for (const char* vin : {"1GCEC14W6TZ228585", "1gcec14", "1GCEC", "2G1", "W0L", "1G", ""}) {
    const KeyQualifiers qualifiers(vin);
    for (std::size_t i = 0; i < KeyQualifiers::kCount; ++i) {
      SCOPED_TRACE(std::string(vin) + " " + std::to_string(i));
      const KeyForm::Shape shape = KeyForm::kShapes[i];
      if (shape.length > std::string_view(vin).size()) {
        EXPECT_EQ(qualifiers.packed(i).word, ~std::uint64_t{0});
        continue;
      }
      std::string upper(std::string_view(vin).substr(0, shape.length));
      for (char& c : upper)
        c = AsciiCase::upper(c);
      if (shape.anyFourth) upper[3] = '?';
      EXPECT_EQ(qualifiers.packed(i), KeyQualifiers::Packed::of(upper));
      EXPECT_EQ(qualifiers.packed(i).shape(), shape);
      EXPECT_EQ(qualifiers.hash(i), KeyQualifiers::Packed::of(upper).hash());
    }
  }
  // A VIN's own "?" in position 4 makes its starts of 5 to 7 no key's start with "?".
  const KeyQualifiers odd("1GB?4A1");
  for (std::size_t i = 0; i < KeyQualifiers::kCount; ++i) {
    for (std::size_t j = 0; j < KeyQualifiers::kCount; ++j) {
      if (i != j) EXPECT_NE(odd.packed(i), odd.packed(j)) << i << " " << j;
    }
  }
}

}  // namespace
}  // namespace gmvin
