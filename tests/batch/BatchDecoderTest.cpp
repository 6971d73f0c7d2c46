#include "decode/BatchDecoder.h"

#include <gtest/gtest.h>

#include <string>

#include "DecodeTable.h"
#include "EnterSequence.h"
#include "FakeVinWindow.h"
#include "VinCheck.h"

namespace gmvin {
namespace {

const std::string kShipped = GMVIN_SHIPPED_TABLE;
const std::string kTricky = std::string(GMVIN_BATCH_FIXTURES) + "/tricky.ini";

const char* const kVins[] = {
    "2G1FP32K0V2139565", "1GCEC14W6TZ228585", "2GCEC19Z0S1245490", "1GCHK29U11E231511",
    "1G8ZF52801Z322733", "1G1JC1440PZ215164", "1GNEK13RXVJ409373", "1GTGK13U83F214071",
    "2GCEC13C981202392", "3GNFK16387G115163", "W06VR52R6WR227722",
};

// The batch decoder must fill its records exactly as the window's Enter sequence fills the
// window, for the same table.
TEST(BatchDecoderTest, FillsRecordsAsTheWindowDoes) {
  for (const std::string& tablePath : {kShipped, kTricky}) {
    const DecodeTable table(tablePath);
    const BatchDecoder decoder(table);
    BatchRecord record;
    for (const char* vin : kVins) {
      SCOPED_TRACE(tablePath + " " + vin);
      testing::FakeVinWindow window(vin);
      EnterSequence([&] { return tablePath.substr(0, tablePath.size() - 4); }).run(window);
      decoder.decode(vin, record);  // the same record object, reused: nothing may be left over
      ASSERT_EQ(record.status, BatchRecord::Status::kOk);
      ASSERT_EQ(window.texts.size(), RecordWindow::kTexts);
      for (const auto& [name, text] : window.texts) {
        EXPECT_EQ(record.window.textOf(name), text) << name;
      }
    }
  }
}

TEST(BatchDecoderTest, NormalizesAndJudgesLikeTheWindow) {
  const DecodeTable table(kShipped);
  const BatchDecoder decoder(table);
  const struct {
    const char* line;
    const char* vin;
    BatchRecord::Status status;
    bool scanMarkDropped = false;
  } cases[] = {
      {"  2g1fp32k0v2139565\r", "2G1FP32K0V2139565", BatchRecord::Status::kOk},
      {"2G1FP32K0V213956", "2G1FP32K0V213956", BatchRecord::Status::kLength},
      {"2G1FP32K0V21395655", "2G1FP32K0V21395655", BatchRecord::Status::kLength},
      {"2G1FP32K0V2139\x01"
       "65",
       "2G1FP32K0V2139\u2401"
       "65",
       BatchRecord::Status::kCharacters},
      {"2G1FP32K0V2139\xC3\xA9"
       "5",
       "2G1FP32K0V2139\xC3\xA9"
       "5",
       BatchRecord::Status::kCharacters},
      {"2G1FP32K1V2139565", "2G1FP32K1V2139565", BatchRecord::Status::kCheckDigit},
      // Full-width, as from a Japanese document, with ideographic spaces: the record in ASCII.
      {"\u3000２Ｇ１ＦＰ３２Ｋ０Ｖ２１３９５６５\u3000", "2G1FP32K0V2139565",
       BatchRecord::Status::kOk},
      {"２Ｇ１ＦＰ３２Ｋ０Ｖ２１３９５６",
       "２Ｇ１ＦＰ３２Ｋ０Ｖ２１３９５６",  // refused: as it was
       BatchRecord::Status::kLength},
      // A scanned label: the import mark dropped when the 17 after it pass, and only then.
      {"I2G1FP32K0V2139565", "2G1FP32K0V2139565", BatchRecord::Status::kOk, true},
      {"i1gcec14w6tz228585", "1GCEC14W6TZ228585", BatchRecord::Status::kOk, true},
      {"Ｉ２Ｇ１ＦＰ３２Ｋ０Ｖ２１３９５６５", "2G1FP32K0V2139565", BatchRecord::Status::kOk, true},
      {"I2G1FP32K1V2139565", "I2G1FP32K1V2139565", BatchRecord::Status::kLength},
      {"2G1FP32K0V2139565", "2G1FP32K0V2139565", BatchRecord::Status::kOk},  // nothing left over
  };
  BatchRecord record;
  for (const auto& c : cases) {
    ASSERT_TRUE(decoder.decode(c.line, record)) << c.line;
    EXPECT_EQ(record.vin, c.vin);
    EXPECT_EQ(record.status, c.status) << c.line;
    EXPECT_EQ(record.scanMarkDropped, c.scanMarkDropped) << c.line;
    if (c.status == BatchRecord::Status::kOk) {  // decoded as the VIN itself is
      BatchRecord plain;
      decoder.decode(c.vin, plain);
      EXPECT_EQ(record.window.vin, c.vin);
      EXPECT_EQ(record.window.texts, plain.window.texts) << c.line;
    }
  }
  EXPECT_FALSE(decoder.decode(" \t\r", record));  // a blank line is no VIN
}

}  // namespace
}  // namespace gmvin
