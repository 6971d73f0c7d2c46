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
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    const KeyForm::Key key = KeyForm::parse(c.key).key;
    EXPECT_EQ(KeyForm::reaches(key, vin, c.year) && key.base == "C", c.reaches);
  }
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

// A VIN's starts pack as the same starts written as keys do, in any case.
TEST(KeyFormTest, AVinsStartsPackAsKeysStarts) {
  for (const char* vin : {"1GCEC14W6TZ228585", "1gcec14", "2G1", "W0L", "1G", ""}) {
    const KeyQualifiers qualifiers(vin);
    for (std::size_t i = 0; i < KeyQualifiers::kCount; ++i) {
      SCOPED_TRACE(std::string(vin) + " " + std::to_string(i));
      const std::size_t length = KeyForm::kStartLengths[i];
      if (length > std::string_view(vin).size()) {
        EXPECT_EQ(qualifiers.packed(i).word, ~std::uint64_t{0});
        continue;
      }
      std::string upper(std::string_view(vin).substr(0, length));
      for (char& c : upper)
        c = AsciiCase::upper(c);
      EXPECT_EQ(qualifiers.packed(i), KeyQualifiers::Packed::of(upper));
      EXPECT_EQ(qualifiers.hash(i), KeyQualifiers::Packed::of(upper).hash());
    }
  }
}

}  // namespace
}  // namespace gmvin
