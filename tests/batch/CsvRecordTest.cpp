// Records of CSV and TSV as spreadsheets write them: where they end, and their cells.
#include "common/CsvRecord.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gmvin {
namespace {

TEST(CsvRecordTest, SplitsCellsAsExcelReadsThem) {
  using Cells = std::vector<std::string>;
  const struct {
    std::string record;
    char separator;
    Cells cells;
  } cases[] = {
      {"VIN,Owner", ',', {"VIN", "Owner"}},
      {"a,\"b,c\",d\r", ',', {"a", "b,c", "d"}},           // CR before the line end dropped
      {"\"say \"\"hi\"\"\",x", ',', {"say \"hi\"", "x"}},  // doubled quotes
      {"\"two\nlines\",x", ',', {"two\nlines", "x"}},
      {"5\" disk,ab\"c", ',', {"5\" disk", "ab\"c"}},  // a quote inside a cell is a character
      {"\"ab\"cd,e", ',', {"abcd", "e"}},              // text after the closing quote stays
      {"\"open", ',', {"open"}},                       // a quote never closed
      {",,", ',', {"", "", ""}},
      {"", ',', {""}},
      {"a\tb,c\t\"d\te\"", '\t', {"a", "b,c", "d\te"}},
  };
  Cells cells = {"left over", "from before", "and more", "and more", "and more"};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.record);
    CsvRecord::split(c.record, c.separator, cells);
    EXPECT_EQ(cells, c.cells);
  }
  // Past `most` cells the last keeps the rest as the record has it.
  CsvRecord::split("a,b,\"c,d\",e", ',', cells, 2);
  EXPECT_EQ(cells, (Cells{"a", "b,\"c,d\",e"}));
}

TEST(CsvRecordTest, RecordsEndAtLineEndsOutsideQuotes) {
  const struct {
    std::vector<std::string> pieces;  // scanned one after the other
    std::vector<std::size_t> ends;    // lastRecordEnd of each
    bool outside;                     // at the end
  } cases[] = {
      {{"a,b\nc,d\n"}, {8}, true},
      {{"a,\"b\nc\",d\n"}, {10}, true},
      {{"a,\"b\n", "c\"\"\n", "d\",e\n"}, {std::string::npos, std::string::npos, 5}, true},
      {{"5\" disk\n"}, {8}, true},  // not a quoted cell: the line end counts
      {{"\"ab\"cd\n"}, {7}, true},
      {{"x,\"open\n", "more\n"}, {std::string::npos, std::string::npos}, false},
      {{"no end"}, {std::string::npos}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pieces[0]);
    CsvRecord scanner(',');
    for (std::size_t i = 0; i < c.pieces.size(); ++i)
      EXPECT_EQ(scanner.lastRecordEnd(c.pieces[i]), c.ends[i]) << i;
    EXPECT_EQ(scanner.outsideQuotes(), c.outside);
  }
}

}  // namespace
}  // namespace gmvin
