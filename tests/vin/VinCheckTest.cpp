#include "VinCheck.h"

#include <gtest/gtest.h>

#include <string>

#include "FakeVinWindow.h"

namespace gmvin {
namespace {

struct Known {
  const char* vin;
  char expected;  // the character position 9 must hold; 0 where the VIN is too short
  bool passes;
};

// Worked examples of the check: the sample VIN sums to 341 (remainder 0); with f, p and k in lower
// case they count 0, the sum is 263 and X is expected; 2G1FP32KXV2139525 sums to 329 (remainder 10,
// X); the letter O counts 6, so 2G1FP32K0V2139O65 sums to 345 and expects 4.
const Known kKnown[] = {
    {"2G1FP32K0V2139565", '0', true},
    {"2G1fp32k0V2139565", 'X', false},
    {"2G1FP32KXV2139525", 'X', true},
    {"2G1FP32KxV2139525", 'X', false},  // a lower-case x is not X
    {"2G1FP32K0V2139O65", '4', false},
    {"2GCEC19Z0S1245490", '0', true},
    {"2GCEC19Z0S124549I", '0', true},  // I and Q count 0, like the digit 0
    {"2GCEC19Z0S124549Q", '0', true},
    {"W06VR52R6WR227722", '6', true},
    {"2G1FP32K0V2139565EXTRA", '0', true},  // bytes after the 17th play no part
    {"2G1FP32K0V213956", 0, false},         // 16 characters
    {"", 0, false},
};

TEST(VinCheckTest, KnownAnswers) {
  for (const Known& k : kKnown) {
    SCOPED_TRACE(k.vin);
    const std::string vin = k.vin;
    if (k.expected != 0) {
      EXPECT_EQ(VinCheck::expectedCheckCharacter(vin), k.expected);
    }
    EXPECT_EQ(VinCheck::passes(vin), k.passes);

    testing::FakeVinWindow window;
    EXPECT_EQ(VinCheck::check(vin, window), k.passes);
    const std::vector<std::string> shown = {"message " + VinCheck::errorMessage()};
    EXPECT_EQ(window.calls, k.passes ? std::vector<std::string>{} : shown);
  }
}

TEST(VinCheckTest, EveryOtherValueInAnyWeightedPositionBreaksAValidVin) {
  const std::string alphabet = "0123456789ABCDEFGHJKLMNPRSTUVWXYZ";
  for (const std::string valid : {"2G1FP32K0V2139565", "1GCHK29U11E231511", "1G8ZF52801Z322733"}) {
    ASSERT_TRUE(VinCheck::passes(valid));
    for (int position = 1; position <= 17; ++position) {
      if (position == 9) continue;
      for (char c : alphabet) {
        std::string changed = valid;
        changed[position - 1] = c;
        const bool sameValue =
            VinCheck::characterValue(static_cast<unsigned char>(c)) ==
            VinCheck::characterValue(static_cast<unsigned char>(valid[position - 1]));
        EXPECT_EQ(VinCheck::passes(changed), sameValue) << changed;
      }
    }
  }
}

TEST(VinCheckTest, PositionNineNeverChangesTheExpectedCharacter) {
  std::string vin = "2G1FP32K0V2139565";
  for (int c = 0; c < 256; ++c) {
    vin[8] = static_cast<char>(c);
    EXPECT_EQ(VinCheck::expectedCheckCharacter(vin), '0');
  }
}

TEST(VinCheckTest, ValuesOfUnusualBytes) {
  EXPECT_EQ(VinCheck::characterValue('O'), 6);
  for (unsigned char c : {'I', 'Q', 'a', 'x', ' ', '-', '\0', '\x80', '\xff'}) {
    EXPECT_EQ(VinCheck::characterValue(c), 0) << int{c};
  }
}

TEST(VinCheckTest, MessageHasItsFourLinesAndLineEnds) {
  const std::string& m = VinCheck::errorMessage();
  EXPECT_EQ(m.substr(0, m.find('\r')),
            "VINが間違っています。下記を参考にもう一度入力してください。");
  EXPECT_NE(m.find("。\r\n\n・桁数は17桁ですか？\r\n・VINで使用されるアルファベットに\"I\"と\"Q\"は"
                   "存在しません。\r\n"
                   "・アルファベットの\"O\"と数字の\"0\"を間違ってませんか？"),
            std::string::npos);
  EXPECT_EQ(m.back(), '\x9f');  // ends with "？" (EF BC 9F) and no line end
}

}  // namespace
}  // namespace gmvin
