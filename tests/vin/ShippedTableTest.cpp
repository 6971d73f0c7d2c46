// The decode table shipped with gmvin (data/gmvin.ini), read through the VIN logic.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <string_view>

#include "DecodeTable.h"
#include "EnterSequence.h"
#include "FakeVinWindow.h"
#include "KeyForm.h"
#include "VinCheck.h"

namespace gmvin {
namespace {

const std::string kTable = GMVIN_SHIPPED_TABLE;  // .../gmvin.ini

// An executable path whose table is the shipped one.
std::string shippedExecutable() {
  return kTable.substr(0, kTable.size() - 4);
}

std::map<std::string, std::string> decode(const std::string& vin) {
  testing::FakeVinWindow window(vin);
  EnterSequence(shippedExecutable).run(window);
  return window.texts;
}

TEST(ShippedTableTest, DecodesTheSampleVinCompletely) {
  const auto texts = decode("2G1FP32K0V2139565");
  ASSERT_EQ(texts.size(), 18u);  // fifteen fields and three captions were set
  for (const auto& [name, text] : texts) {
    EXPECT_EQ(text.find("不明"), std::string::npos) << name << ": " << text;
    EXPECT_FALSE(text.empty()) << name;
  }
  EXPECT_EQ(texts.at("LabelCountry"), "Canada");
  EXPECT_EQ(texts.at("LabelMANUFACTUER"), "General Motors");
  EXPECT_EQ(texts.at("LabelMAKE").rfind("Chevrolet", 0), 0u) << texts.at("LabelMAKE");
  EXPECT_NE(texts.at("LabelVinSystem").find("Passenger car"), std::string::npos);
  EXPECT_NE(texts.at("Label_45C").find("Camaro"), std::string::npos);
  EXPECT_NE(texts.at("Label_6C").find("convertible"), std::string::npos);
  EXPECT_NE(texts.at("Label_8_1C").find("L36"), std::string::npos);
  EXPECT_NE(texts.at("Label_8_2C").find("3.8"), std::string::npos);
  EXPECT_NE(texts.at("Label_8_3C").find("V6"), std::string::npos);
  EXPECT_NE(texts.at("Label_8_4C").find("SFI"), std::string::npos);
  EXPECT_NE(texts.at("Label_10C").find("1997"), std::string::npos);
  EXPECT_NE(texts.at("Label_11C").find("Ste-Therese"), std::string::npos);
}

// Real GM VINs with their known decode, as published: the test data of github.com/davidpeckham/vin
// (NHTSA decodes), a public parts-dealer listing (the Tahoe), the test fixtures of
// github.com/cardog-ai/corgi (the Sierra) and the tests of github.com/h3/python-libvin (the 2008
// Silverado and the Suburban); VINs of model years 2009 to 2013 seen in public vehicle lists (the
// 2009 Cadillac DTS in New York's for-hire vehicle register), decoded by NHTSA's vPIC and, for
// the DTS's Northstar engine, by GM's own data.
struct RealVin {
  const char* vin;
  const char* country;
  const char* manufacturer;
  const char* make;
  const char* year;
  const char* plant;   // "" where the source names none
  const char* line;    // a word of Label_45C: the car line, or a truck's chassis
  const char* litres;  // "" where the source names no engine
  const char* rpo;     // "" where the source names no RPO code
};
const RealVin kRealVins[] = {
    {"1GCEC14W6TZ228585", "United States", "General Motors", "Chevrolet", "1996", "Fort Wayne",
     "4x2 full-size", "4.3 L", "L35"},
    {"2GCEC19Z0S1245490", "Canada", "General Motors", "Chevrolet", "1995", "Oshawa", "4x2", "4.3 L",
     ""},
    {"1GCHK29U11E231511", "United States", "General Motors", "Chevrolet", "2001", "Pontiac", "4x4",
     "6.0 L", "LQ4"},
    {"1G8ZF52801Z322733", "United States", "General Motors", "Saturn", "2001", "Spring Hill",
     "Saturn SL", "", ""},
    {"1G1JC1440PZ215164", "United States", "General Motors", "Chevrolet", "1993", "", "Cavalier",
     "", ""},
    {"1GNEK13RXVJ409373", "United States", "General Motors", "Chevrolet", "1997", "Janesville",
     "4x4", "5.7 L", "L31"},
    {"1GTGK13U83F214071", "United States", "General Motors", "GMC", "2003", "", "4x4", "6.0 L",
     "LQ4"},
    {"2GCEC13C981202392", "Canada", "General Motors", "Chevrolet", "2008", "", "4x2", "4.8 L", ""},
    {"3GNFK16387G115163", "Mexico", "General Motors", "Chevrolet", "2007", "", "4x4", "5.3 L", ""},
    {"W06VR52R6WR227722", "Germany", "Opel", "Cadillac", "1998", "", "", "", ""},
    {"1G6KD57Y69U101607", "United States", "General Motors", "Cadillac", "2009", "Hamtramck", "DTS",
     "4.6 L", "LD8"},
    {"1GKLVNED8AJ200101", "United States", "General Motors", "GMC", "2010", "Lansing", "Acadia",
     "3.6 L", "LLT"},
    {"1G4GD5EDXBF330171", "United States", "General Motors", "Buick", "2011", "Kansas City",
     "LaCrosse", "3.6 L", "LLT"},
    {"1G6AA5RA3D0775315", "United States", "General Motors", "Cadillac", "2013", "Lansing", "ATS",
     "2.5 L", "LCV"},
};

TEST(ShippedTableTest, DecodesRealVinsAsPublished) {
  const auto contains = [](const std::string& text, const char* part) {
    return text.find(part) != std::string::npos;
  };
  for (const RealVin& v : kRealVins) {
    SCOPED_TRACE(v.vin);
    ASSERT_TRUE(VinCheck::passes(v.vin));
    const auto texts = decode(v.vin);
    EXPECT_EQ(texts.at("LabelCountry"), v.country);
    EXPECT_TRUE(contains(texts.at("LabelMANUFACTUER"), v.manufacturer))
        << texts.at("LabelMANUFACTUER");
    EXPECT_TRUE(contains(texts.at("LabelMAKE"), v.make)) << texts.at("LabelMAKE");
    EXPECT_EQ(texts.at("Label_10C"), v.year);  // one year: position 7 tells its cycle
    EXPECT_TRUE(contains(texts.at("Label_11C"), v.plant)) << texts.at("Label_11C");
    EXPECT_TRUE(contains(texts.at("Label_45C"), v.line)) << texts.at("Label_45C");
    // The engine code means different engines in different years: the VIN's own year counts.
    EXPECT_TRUE(contains(texts.at("Label_8_2C"), v.litres)) << texts.at("Label_8_2C");
    EXPECT_TRUE(contains(texts.at("Label_8_1C"), v.rpo)) << texts.at("Label_8_1C");
  }
}

// Real VINs whose model the source names (yard inventories and a vehicle-history report; the
// list of the project's real GM VINs), of every era and of a partner's plant: each field shows
// the one text the source states, no other vehicle beside it. The electric Lyriq and the 1985 1G8
// are made from vPIC's patterns (valid check digits), for want of published ones.
TEST(ShippedTableTest, NamesTheOneModelOfRealVins) {
  const struct {
    const char* vin;
    const char* field;
    const char* shown;  // a part of the field's text
  } cases[] = {
      {"1GCEC14V2YZ250338", "Label_45C", "Chevrolet Silverado, 4x2"},  // 2000, not a Tahoe
      {"1GCEC14V2YZ250338", "Label_7C", "Pickup"},
      {"1GTDC14Z2ME523388", "Label_45C", "GMC Sierra"},  // 1991, not a Suburban
      {"3GYFK66N16G111181", "Label_45C", "Cadillac Escalade ESV"},
      {"1GNET16S426127398", "Label_45C", "Chevrolet Trailblazer EXT"},
      {"1GYKPGRS2RZ729668", "Label_45C", "Cadillac XT6"},  // 2024, not a Lyriq
      {"5Y2SL64803Z427102", "Label_45C", "Pontiac Vibe"},  // NUMMI
      {"5Y2SL64803Z427102", "LabelMAKE", "Pontiac"},
      {"1G4AH27E4E6528828", "Label_6C", "Coupe, 2-door (GM body style 27)"},  // 1984
      {"1G4AH27E4E6528828", "Label_7C", "None before 1987"},
      {"1G6AB69N3D9114501", "Label_6C", "Sedan, 4-door (GM body style 69)"},  // 1983
      {"1G8ZF5287VZ401791", "LabelMAKE", "Saturn"},
      {"1G8CS18B8F8100001", "LabelMAKE", "Chevrolet"},  // 1G8 before Saturn's first year, 1991
      {"1G8CS18B8F8100001", "Label_6C", "SUV/MPV"},
      {"1GYKPMRL2RZ100001", "Label_45C", "Cadillac Lyriq"},
      {"1GYKPMRL2RZ100001", "Label_8_1C", "None (EV"},
      {"1GYKPMRL2RZ100001", "Label_8_2C", "None (electric)"},
      {"1GYKPMRL2RZ100001", "Label_8_3C", "None (EV)"},
      {"1GYKPMRL2RZ100001", "Label_8_4C", "Battery electric"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.vin) + " " + c.field);
    ASSERT_TRUE(VinCheck::passes(c.vin));
    const std::string text = decode(c.vin).at(c.field);
    EXPECT_NE(text.find(c.shown), std::string::npos) << text;
    if (std::string(c.field) == "Label_45C") {
      const std::string line = text.substr(text.rfind('\n') + 1);
      EXPECT_EQ(line.find(" / "), std::string::npos) << line;
    }
  }
}

TEST(ShippedTableTest, HasEverySectionOnceAndEveryKeyOncePerSection) {
  const std::set<std::string> expected = {
      "1",    "2",    "3",    "vin_system", "45",  "6",  "7",         "8_1", "8_2",
      "8_3",  "8_4",  "8_6",  "4_1",        "4_2", "5",  "6b",        "7b",  "8b_1",
      "8b_2", "8b_3", "8b_4", "8b_6",       "10",  "11", "both_years"};
  std::ifstream in(kTable);
  ASSERT_TRUE(in) << kTable;
  std::map<std::string, std::set<std::string>> keys;
  std::string section, line;
  int number = 0;
  const auto lower = [](std::string s) {
    for (char& c : s)
      c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
  };
  while (std::getline(in, line)) {
    ++number;
    if (line.empty() || line[0] == ';') continue;
    if (line[0] == '[') {
      ASSERT_EQ(line.back(), ']') << "line " << number;
      section = lower(line.substr(1, line.size() - 2));
      EXPECT_TRUE(keys.emplace(section, std::set<std::string>{}).second)
          << "section [" << section << "] repeated at line " << number;
      continue;
    }
    const auto equals = line.find('=');
    ASSERT_NE(equals, std::string::npos) << "line " << number << " is no entry: " << line;
    ASSERT_FALSE(section.empty()) << "entry before any section at line " << number;
    EXPECT_TRUE(keys[section].insert(lower(line.substr(0, equals))).second)
        << "key " << line.substr(0, equals) << " repeated in [" << section << "] at line "
        << number;
    EXPECT_LE(line.size() - equals - 1, DecodeTable::kMaxValueBytes) << "line " << number;
    // Every key of the form, of VIN characters, with model years the table covers.
    const std::string key = line.substr(0, equals);
    const KeyForm::Parsed parsed = KeyForm::parse(key);
    EXPECT_EQ(parsed.fault, KeyForm::Fault::kNone) << "line " << number << ": " << key;
    static const std::regex kVinCharacters("[0-9A-HJ-NPR-Z]*");
    EXPECT_TRUE(section == "vin_system" ||
                std::regex_match(std::string(parsed.key.base), kVinCharacters))
        << "line " << number << ": " << key;
    // A start's 4th character may be "?" (any character of position 4).
    static const std::regex kStart("([0-9A-HJ-NPR-Z]{3}[0-9A-HJ-NPR-Z?])?[0-9A-HJ-NPR-Z]*");
    EXPECT_TRUE(std::regex_match(std::string(parsed.key.start), kStart))
        << "line " << number << ": " << key;
    if (parsed.key.hasYears()) {
      EXPECT_GE(parsed.key.firstYear, 1980) << "line " << number << ": " << key;
      EXPECT_LE(parsed.key.lastYear, 2039) << "line " << number << ": " << key;
    }
  }
  std::set<std::string> sections;
  for (const auto& [name, unused] : keys)
    sections.insert(name);
  EXPECT_EQ(sections, expected);
}

}  // namespace
}  // namespace gmvin
