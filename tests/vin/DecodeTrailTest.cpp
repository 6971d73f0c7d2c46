#include "DecodeTrail.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "DecodeTable.h"
#include "FakeVinWindow.h"
#include "KeyContext.h"
#include "PositionDecoder.h"
#include "TableIndex.h"
#include "TableLines.h"
#include "TableNames.h"
#include "TableText.h"

namespace gmvin {
namespace {

const std::string kShipped = GMVIN_SHIPPED_TABLE;

std::string bytesOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

using Trail = std::map<std::string, std::vector<DecodeTrail::Answer>>;

// Decodes `vin` with `table`, noting the trail; the window's texts in `window`.
Trail decode(std::string_view vin, const TableLookup& table, const TableLines& lines,
             testing::FakeVinWindow& window) {
  Trail trail;
  DecodeTrail::fill(*Vin::from(vin), table, lines, window,
                    [&](std::string_view field, std::vector<DecodeTrail::Answer>&& answers) {
                      EXPECT_FALSE(trail.contains(std::string(field))) << field;
                      trail[std::string(field)] = std::move(answers);
                    });
  return trail;
}

// The physical lines of a table file's text, from 1, as the reader cuts them.
std::vector<std::string> linesOf(const std::string& bytes) {
  const TextEncoding::Text text = TableText::decoded(bytes);
  std::vector<std::string> lines{""};
  TableText::forEachLine(text.utf8, 0, text.utf8.size(), TableText::hasLoneCr(text.utf8),
                         [&](std::string_view line) {
                           lines.emplace_back(line);
                           return true;
                         });
  return lines;
}

// The section that line `number` stands in.
std::string sectionAt(const std::vector<std::string>& lines, std::size_t number) {
  for (std::size_t i = number; i > 0; --i) {
    std::string_view name;
    if (TableText::sectionName(lines[i], name)) return std::string(name);
  }
  return {};
}

TEST(DecodeTrailTest, TheSampleVinNamesTheEntriesTheWindowShows) {
  const std::string bytes = bytesOf(kShipped);
  const TableLines lines(bytes);
  const DecodeTable table = DecodeTable::fromBytes(bytes);
  const TableIndex index(table);
  const std::vector<std::string> file = linesOf(bytes);
  for (const TableLookup* lookup :
       {static_cast<const TableLookup*>(&table), static_cast<const TableLookup*>(&index)}) {
    testing::FakeVinWindow window("", testing::FakeVinWindow::Calls::kIgnore);
    const Trail trail = decode("2G1FP32K0V2139565", *lookup, lines, window);
    // The same texts as the window's own decode.
    testing::FakeVinWindow plain("", testing::FakeVinWindow::Calls::kIgnore);
    PositionDecoder::fill(*Vin::from("2G1FP32K0V2139565"), *lookup, plain);
    EXPECT_EQ(window.texts, plain.texts);

    // Every field but the sequential number is answered by one entry, in the section that the
    // decoder reads for it, whose line holds the field's text.
    const std::map<std::string, std::string> sections = {
        {"LabelCountry", "1"}, {"LabelMANUFACTUER", "2"},
        {"LabelMAKE", "3"},    {"LabelVinSystem", "VIN_SYSTEM"},
        {"Label_45C", "45"},   {"Label_6C", "6"},
        {"Label_7C", "7"},     {"Label_8_1C", "8_1"},
        {"Label_8_2C", "8_2"}, {"Label_8_3C", "8_3"},
        {"Label_8_4C", "8_4"}, {"Label_8_6C", "8_6"},
        {"Label_10C", "10"},   {"Label_11C", "11"},
    };
    ASSERT_EQ(trail.size(), 15u);
    EXPECT_TRUE(trail.at("Label_12C").empty());
    for (const auto& [field, section] : sections) {
      const std::vector<DecodeTrail::Answer>& answers = trail.at(field);
      ASSERT_EQ(answers.size(), 1u) << field;
      const DecodeTrail::Answer& a = answers[0];
      EXPECT_EQ(a.section, section) << field;
      ASSERT_LT(a.line, file.size()) << field;
      EXPECT_EQ(sectionAt(file, a.line), section) << field;
      std::string_view key, value;
      ASSERT_TRUE(TableText::entryOf(file[a.line], key, value)) << field << " " << a.line;
      EXPECT_EQ(key, a.key) << field;
      EXPECT_EQ(TableText::usedPart(value, TextEncoding::Kind::kUtf8), window.texts.at(field))
          << field << " line " << a.line;
    }
    // Position 8's key of each engine section, position 10's its model year.
    EXPECT_EQ(trail.at("Label_8_1C")[0].key.substr(0, 1), "K");
    EXPECT_EQ(trail.at("Label_10C")[0].key.substr(0, 1), "V");
    EXPECT_EQ(trail.at("LabelCountry")[0].key.substr(0, 1), "2");
  }
}

TEST(DecodeTrailTest, TellsEachLineOfAFieldAndNothingForWhatNoEntryAnswered) {
  const std::string bytes =
      "; trucks\r\n"
      "[4_1]\r\n"
      "C=GVWR 7,001-8,000\r\n"
      "[5]\r\n"
      "k/1GCEK=4WD pickup\r\n"
      "K=4WD\r\n"
      "[BOTH_YEARS]\r\n"
      "1GB=medium duty\r\n"
      "[10]\r\n"
      "S=1995\r\n"
      "[6B]\r\n"
      "1@1995=1500\r\n"
      "1@2025=3500\r\n"
      "[7B]\r\n"
      "4@1995=Cab\r\n"
      "4@2025=Cab\r\n";
  const TableLines lines(bytes);
  const DecodeTable table = DecodeTable::fromBytes(bytes);
  const TableIndex index(table);
  for (const TableLookup* lookup :
       {static_cast<const TableLookup*>(&table), static_cast<const TableLookup*>(&index)}) {
    testing::FakeVinWindow window("", testing::FakeVinWindow::Calls::kIgnore);
    // 1GBCK14K?SE: a medium-duty truck of 1995 or 2025, GVWR C, line K.
    const Trail trail = decode("1GBCK14K0SE100001", *lookup, lines, window);
    ASSERT_EQ(trail.at("Label_45C").size(), 2u);  // the brake line [4_2] has no entry
    EXPECT_EQ(trail.at("Label_45C")[0].section, "4_1");
    EXPECT_EQ(trail.at("Label_45C")[0].line, 3u);
    EXPECT_EQ(trail.at("Label_45C")[1].section, "5");
    EXPECT_EQ(trail.at("Label_45C")[1].key, "K");
    EXPECT_EQ(trail.at("Label_45C")[1].line, 6u);
    // Both years of position 10 answered different texts: both entries, the earlier year first.
    ASSERT_EQ(trail.at("Label_6C").size(), 2u);
    EXPECT_EQ(trail.at("Label_6C")[0].key, "1@1995");
    EXPECT_EQ(trail.at("Label_6C")[0].line, 12u);
    EXPECT_EQ(trail.at("Label_6C")[1].key, "1@2025");
    EXPECT_EQ(trail.at("Label_6C")[1].line, 13u);
    EXPECT_EQ(window.texts.at("Label_6C"), "1500 / 3500");
    // The same text from both: the earlier year's entry, as the field shows one text.
    ASSERT_EQ(trail.at("Label_7C").size(), 1u);
    EXPECT_EQ(trail.at("Label_7C")[0].line, 15u);
    EXPECT_TRUE(trail.at("LabelCountry").empty());
    EXPECT_TRUE(trail.at("Label_11C").empty());
  }
}

TEST(DecodeTrailTest, TheYearThatTheModelYearTellsIsNotedForTheModelYearAlone) {
  const std::string bytes =
      "[BOTH_YEARS]\r\n"         // 1
      "J8D=W-series\r\n"         // 2
      "[10]\r\n"                 // 3
      "B@1981=1981\r\n"          // 4
      "B@2011=2011\r\n"          // 5
      "B@1981/J8D=1981\r\n"      // 6: the maker only in 1981
      "B@1981/J8DC5=1981\r\n"    // 7: a start of both years
      "B@2011/J8DC5=2011\r\n"    // 8
      "[1]\r\n"                  // 9
      "J@2011=Japan (2011)\r\n"  // 10
      "J@1981=Japan (1981)\r\n"  // 11
      "[6B]\r\n"                 // 12
      "A@1981=1981 series\r\n"   // 13
      "A@2011=2011 series\r\n"   // 14
      "[8B_2]\r\n"               // 15
      "N@1981=5.8 L\r\n"         // 16
      "N@2011/J8D=5.2 L\r\n";    // 17: preferred where both years are tried
  struct Case {
    const char* vin;
    const char* field;
    std::vector<std::size_t> lines;  // of the entries named, in order
  };
  const Case cases[] = {
      // [10] tells 1981: the model year names the entry that told it, the fields 1981's alone.
      {"J8DC7ARN9BM661422", "Label_10C", {6}},
      {"J8DC7ARN9BM661422", "LabelCountry", {11}},
      {"J8DC7ARN9BM661422", "Label_6C", {13}},
      {"J8DC7ARN9BM661422", "Label_8_2C", {16}},
      // Nothing tells: both years' entries.
      {"J8DC5ARN9BM661422", "Label_10C", {7, 8}},
      {"J8DC5ARN9BM661422", "LabelCountry", {11, 10}},
      {"J8DC5ARN9BM661422", "Label_6C", {13, 14}},
      {"J8DC5ARN9BM661422", "Label_8_2C", {17}},
  };
  const TableLines lines(bytes);
  const DecodeTable table = DecodeTable::fromBytes(bytes);
  const TableIndex index(table);
  for (const TableLookup* lookup :
       {static_cast<const TableLookup*>(&table), static_cast<const TableLookup*>(&index)}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.vin) + " " + c.field);
      testing::FakeVinWindow window("", testing::FakeVinWindow::Calls::kIgnore);
      const Trail trail = decode(c.vin, *lookup, lines, window);
      testing::FakeVinWindow plain("", testing::FakeVinWindow::Calls::kIgnore);
      PositionDecoder::fill(*Vin::from(c.vin), *lookup, plain);
      EXPECT_EQ(window.texts, plain.texts);  // the window's own decode
      std::vector<std::size_t> named;
      for (const DecodeTrail::Answer& a : trail.at(c.field))
        named.push_back(a.line);
      EXPECT_EQ(named, c.lines);
      // The lookups that tell the year belong to no other field.
      for (const auto& [field, answers] : trail) {
        for (const DecodeTrail::Answer& a : answers)
          EXPECT_TRUE(field == "Label_10C" || a.section != "10") << field << " " << a.line;
      }
    }
  }
}

// A key with "?" for position 4 is named as the file writes it, on its own line, where it is the
// one KeyForm prefers.
TEST(DecodeTrailTest, NamesTheKeyOfAnyPosition4ThatAnswered) {
  const std::string bytes =
      "[8B_2]\n"                           // 1
      "A@1981-1986/1GB?6=5.7 L\n"          // 2
      "A@1981-1986/1GBM6=5.7 L (M)\n"      // 3
      "A=plain\n"                          // 4
      "[8B_3]\n"                           // 5
      "A@1981-1986/1GBK=V8 (1GBK)\n"       // 6
      "a@1981-1986/1gb?6d1=V8 (any 4)\n"   // 7
      "A@1981-1986/1GBK6D=V8 (1GBK6D)\n";  // 8
  struct Case {
    const char* vin;
    const char* field;
    std::vector<std::size_t> lines;
  };
  const Case cases[] = {
      {"1GBK6D1A0FV100000", "Label_8_2C", {2}},
      {"1GBM6D1A0FV100000", "Label_8_2C", {3}},
      {"1GBK7D1A0FV100000", "Label_8_2C", {4}},
      {"1GBK6D1A0FV100000", "Label_8_3C", {7}},  // seven with "?" over six
      {"1GBK6C1A0FV100000", "Label_8_3C", {6}},
      {"1GBE6D1A0FV100000", "Label_8_3C", {7}},
  };
  const TableLines lines(bytes);
  const DecodeTable table = DecodeTable::fromBytes(bytes);
  const TableIndex index(table);
  for (const TableLookup* lookup :
       {static_cast<const TableLookup*>(&table), static_cast<const TableLookup*>(&index)}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.vin) + " " + c.field);
      testing::FakeVinWindow window("", testing::FakeVinWindow::Calls::kIgnore);
      const Trail trail = decode(c.vin, *lookup, lines, window);
      std::vector<std::size_t> named;
      for (const DecodeTrail::Answer& a : trail.at(c.field))
        named.push_back(a.line);
      EXPECT_EQ(named, c.lines);
    }
  }
  EXPECT_EQ(lines.answering("8B_3", "A", "1gbe6d1", 1985)->key, "a@1981-1986/1gb?6d1");
  EXPECT_EQ(lines.answering("8B_3", "A", "1GB?6D1", 1985)->key, "a@1981-1986/1gb?6d1");
  EXPECT_EQ(lines.answering("8B_2", "A", "1GB?6D1", 1987)->key, "A");
}

TEST(DecodeTrailTest, TheLinesOfATableAreTheEntriesItsReaderReads) {
  // The shipped table, and one whose lines end in lone CRs with a second section of a name.
  const std::string shipped = bytesOf(kShipped);
  const std::string small = "[1]\r2=Canada\r2=Later\r[2]\rG=GM\r[1]\r1=Never read\r";
  for (const std::string* bytes : {&shipped, &small}) {
    const TableLines lines(*bytes);
    const DecodeTable table = DecodeTable::fromBytes(*bytes);
    const std::vector<std::string> file = linesOf(*bytes);
    std::size_t entries = 0;
    table.forEachEntry([&](std::string_view section, std::string_view key, std::string_view) {
      const std::optional<TableLines::Entry> entry = lines.find(section, key);
      if (!entry) {
        ADD_FAILURE() << section << " " << key;
        return;
      }
      // The first key of any letter case is the one a lookup of it finds.
      ++entries;
      std::string_view written, value;
      ASSERT_TRUE(TableText::entryOf(file[entry->line], written, value));
      EXPECT_TRUE(TableNames::equalIgnoringCase(written, key)) << entry->line;
    });
    EXPECT_EQ(entries, lines.size());
  }
  const TableLines lines(small);
  EXPECT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines.find("1", "2")->line, 2u);
  EXPECT_EQ(lines.find("1", "1"), std::nullopt);
}

TEST(DecodeTrailTest, TheEntriesNamedMakeUpEachFieldsTextForRealVins) {
  // Cars and trucks of every era: what the entries of the lines named hold, joined as the decoder
  // joins them, is the field's text, with "不明" where none is named.
  const std::string bytes = bytesOf(kShipped);
  const TableLines lines(bytes);
  const TableIndex index(DecodeTable::fromBytes(bytes));
  const std::vector<std::string> file = linesOf(bytes);
  const char* vins[] = {
      "1GT020CG4EF828544", "1GCEC14V2YZ250338", "1G1JE5SH4C4132089", "2G1WG5EK7B1131942",
      "1G1ZH57B79F227872", "1G2AS18H697127018", "5Y2SL65896Z425772", "2G4WB52K641333552",
      "1G4CW52K9TH615235", "1G6DC67A550121675", "1GNEK13K6SJ443812", "1GTDC14Z2ME523388",
      "1G1BL53E0PR143193", "1G8ZG8286XZ156726", "1GBHK34R3TZ203301", "5GNRNGEE9A8215904",
      "1GYKPGRS2RZ729668", "2G1FP32K0V2139565",
  };
  const auto textAt = [&](std::size_t line) {
    std::string_view key, value;
    EXPECT_TRUE(TableText::entryOf(file.at(line), key, value)) << line;
    return std::string(TableText::usedPart(value, TextEncoding::Kind::kUtf8));
  };
  for (const char* vin : vins) {
    testing::FakeVinWindow window("", testing::FakeVinWindow::Calls::kIgnore);
    const Trail trail = decode(vin, index, lines, window);
    const bool truck =
        PositionDecoder::systemOf(*Vin::from(vin)) == PositionDecoder::System::kTruck;
    for (const auto& [field, answers] : trail) {
      if (field == "Label_12C") continue;
      // The sections of the field's lines, in order.
      std::vector<std::string> sections{""};
      if (field == "Label_45C" && truck) sections = {"4_1", "4_2", "5"};
      std::string expected;
      for (std::size_t i = 0; i < sections.size(); ++i) {
        std::string text;
        bool answered = false;
        for (const DecodeTrail::Answer& a : answers) {
          if (!sections[i].empty() && a.section != sections[i]) continue;
          if (answered) text += KeyContext::kYearsJoiner;
          text += textAt(a.line);
          answered = true;
        }
        if (i > 0) expected += '\n';
        expected += answered ? text : std::string(TableLookup::kUnknown);
      }
      EXPECT_EQ(expected, window.texts.at(field)) << vin << " " << field;
    }
  }
}

}  // namespace
}  // namespace gmvin
