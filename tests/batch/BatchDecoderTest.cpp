#include "decode/BatchDecoder.h"

#include <gtest/gtest.h>

#include <string>

#include "DecodeTable.h"
#include "EnterSequence.h"
#include "FakeVinWindow.h"
#include "PositionDecoder.h"
#include "Vin.h"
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

// The cache of a run (FieldCache) serves a record's fields by the positions that the decoder
// declares it looks up: a VIN that differs only elsewhere must decode to the same fields and
// captions, all but the sequential number.
TEST(BatchDecoderTest, FieldsDependOnTheLookedUpPositionsAlone) {
  for (const std::string& tablePath : {kShipped, kTricky}) {
    const DecodeTable table(tablePath);
    const BatchDecoder decoder(table);
    BatchRecord original, changed;
    for (const char* vin : kVins) {
      decoder.decode(vin, original);
      ASSERT_EQ(original.status, BatchRecord::Status::kOk) << vin;
      for (std::size_t i = 0; i < Vin::kLength; ++i) {
        if (PositionDecoder::kLookedUpPositions >> i & 1) continue;
        for (char c : std::string_view("09AHXZ")) {
          std::string other = vin;
          other[i] = c;
          other[8] = VinCheck::expectedCheckCharacter(*Vin::from(other));
          SCOPED_TRACE(tablePath + " " + other);
          decoder.decode(other, changed);
          ASSERT_EQ(changed.status, BatchRecord::Status::kOk);
          EXPECT_EQ(changed.system, original.system);
          for (std::size_t t = 0; t < RecordWindow::kTexts; ++t) {
            if (t != RecordWindow::kFields - 1)
              EXPECT_EQ(changed.window.texts[t], original.window.texts[t]) << t;
          }
        }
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
