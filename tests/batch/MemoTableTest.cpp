#include "MemoTable.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>

#include "DecodeTable.h"

namespace gmvin {
namespace {

// A table that counts how often it is asked.
class CountingTable : public TableLookup {
 public:
  explicit CountingTable(const TableLookup& table) : table_(table) {}
  std::optional<std::string> find(std::string_view section, std::string_view key) const override {
    ++asked[std::string(section) + "|" + std::string(key)];
    return table_.find(section, key);
  }
  mutable std::map<std::string, int> asked;

 private:
  const TableLookup& table_;
};

const DecodeTable kTable = DecodeTable::fromBytes(
    "[8_1]\nK=L36\nK@V=L67\nE=\n[45]\nFP=Camaro\nFP@V=Camaro (1997)\n"
    "[10]\nV=1997\nLONGKEY=long\n");

TEST(MemoTableTest, AnswersAsTheTableAndAsksItOnce) {
  const CountingTable counting(kTable);
  const MemoTable memo(counting);
  const struct {
    const char* section;
    std::string key;
    std::optional<std::string> answer;
    bool kept;  // remembered, rather than passed through
  } cases[] = {
      {"8_1", "K", "L36", true},
      {"8_1", "K@V", "L67", true},
      {"8_1", "K@W", std::nullopt, true},
      {"8_1", "E", "", true},  // present and empty
      {"8_1", "Z", std::nullopt, true},
      {"45", "FP", "Camaro", true},
      {"45", "FP@V", "Camaro (1997)", true},
      {"45", "FP@W", std::nullopt, true},
      {"10", "V", "1997", true},
      {"10", "v", "1997", true},  // the table's own rule: no regard to letter case
      {"10", "LONGKEY", "long", false},
      {"10", std::string("V\0", 2), std::nullopt, false},
      {"nowhere", "K", std::nullopt, true},
      {"45", "K", std::nullopt, true},  // the same key in another section
  };
  for (int round = 0; round < 3; ++round) {
    for (const auto& c : cases)
      EXPECT_EQ(memo.find(c.section, c.key), c.answer) << c.section << " " << c.key;
  }
  for (const auto& c : cases) {
    EXPECT_EQ(counting.asked[std::string(c.section) + "|" + c.key], c.kept ? 1 : 3)
        << c.section << " " << c.key;
  }
}

TEST(MemoTableTest, StaysRightWhenItForgets) {
  // More keys than it keeps: every printable key of up to three bytes in two sections, in a
  // random order, checked against the table each time.
  const MemoTable memo(kTable);
  std::mt19937 random(3);
  for (int n = 0; n < 3 * static_cast<int>(MemoTable::kMaxEntries); ++n) {
    std::string key(1 + random() % 3, ' ');
    for (char& c : key)
      c = static_cast<char>(0x20 + random() % 95);
    if (n % 7 == 0) key = n % 2 ? "K@V" : "FP";
    const char* section = n % 2 ? "8_1" : "45";
    ASSERT_EQ(memo.find(section, key), kTable.find(section, key)) << section << " " << key;
  }
}

}  // namespace
}  // namespace gmvin
