/*
 * Runs the whole enter sequence against a fake window and a table file in a temporary folder, then
 * checks what the window was told. The sequence gets a callable that returns the executable's
 * path, and reads the table of the same name ending in ".ini" beside it, so a test sets its input
 * by writing that file first. Two tests compare the complete list of window calls, order included,
 * while others look only at the last text of a field. The final test leaves out window and table
 * and asks the decoder directly which system a VIN belongs to.
 */
#include "EnterSequence.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FakeVinWindow.h"
#include "PositionDecoder.h"
#include "TempFolder.h"
#include "VinCheck.h"

namespace gmvin {
namespace {

using Calls = std::vector<std::string>;

// The third character picks the system: "1" here gives a car, "C" in kTruck a truck. Position 10
// is "V" here and "T" there, which are the keys the small [10] tables below use.
const std::string kCar = "2G1FP32K0V2139565";
const std::string kTruck = "1GCEC14W6TZ228585";

// A folder holding an executable name "gmvin" whose table can be written at will.
class EnterSequenceTest : public ::testing::Test {
 protected:
  // The temporary stream is closed at the end of the statement, so the text is on disk before a
  // run starts. Opening it replaces earlier content, and binary mode keeps "\r\n" as written.
  void writeTable(const std::string& text) { std::ofstream(table(), std::ios::binary) << text; }
  void copyTable(const std::string& fixture) {
    std::filesystem::copy_file(std::string(GMVIN_FIXTURES) + "/" + fixture, table(),
                               std::filesystem::copy_options::overwrite_existing);
  }
  std::string table() const { return dir.path("gmvin.ini"); }

  // Each call starts with a new window, so the returned list holds the calls of this one run, in
  // order.
  Calls run(const std::string& vin) {
    testing::FakeVinWindow window(vin);
    EnterSequence([this] { return dir.path("gmvin"); }).run(window);
    return window.calls;
  }

  testing::TempFolder dir;
};

TEST_F(EnterSequenceTest, DecodesACarInItsOrder) {
  copyTable("decode.ini");
  EXPECT_EQ(run(kCar), (Calls{
                           "vinText",
                           "enableClipButton",
                           "field LabelCountry=Canada",
                           "field LabelMANUFACTUER=General Motors",
                           "field LabelMAKE=Chevrolet",
                           "field LabelVinSystem=passenger car",
                           "caption Label_45=CAR LINE/SERIES:",
                           "field Label_45C=Camaro",
                           "caption Label_6=BODY(GM) STYLE:",
                           "field Label_6C=2-door convertible",
                           "caption Label_7=RESTRAINT SYSTEM:",
                           "field Label_7C=belts, two airbags",
                           "field Label_8_1C=L36",  // the key is "k" in the file
                           "field Label_8_2C=3.8",
                           "field Label_8_3C=V6",
                           "field Label_8_4C=SFI",
                           "field Label_8_6C=",  // present and empty
                           "field Label_10C=1997",
                           "field Label_11C=Ste-Therese",
                           "field Label_12C=139565",
                       }));
}

// A truck's Label_45 takes three lines in a single caption and a single field, joined by "\n",
// where a car has one.
TEST_F(EnterSequenceTest, DecodesATruckInItsOrder) {
  copyTable("decode.ini");
  EXPECT_EQ(run(kTruck),
            (Calls{
                "vinText",
                "enableClipButton",
                "field LabelCountry=USA",
                "field LabelMANUFACTUER=General Motors",
                "field LabelMAKE=Chevrolet truck",
                "field LabelVinSystem=truck",
                "caption Label_45=GVWR RANGE ON lbs.:\nBRAKE SYSTEM:\nLINE and CHASSIS:",
                "field Label_45C=6,001-7,000\nhydraulic\n4x2 conventional cab",
                "caption Label_6=SERIES:",
                "field Label_6C=1/2 ton",
                "caption Label_7=BODY TYPE:",
                "field Label_7C=2-door cab",
                "field Label_8_1C=L35",
                "field Label_8_2C=4.3",
                "field Label_8_3C=V6",
                "field Label_8_4C=CSFI",
                "field Label_8_6C=不明",  // no section 8B_6
                "field Label_10C=1996",
                "field Label_11C=Fort Wayne",
                "field Label_12C=228585",
            }));
}

// Each of the three truck lines of Label_45C falls back to "不明" by itself. Label_12C needs no
// table entry, as it is the VIN's last six characters. The [10] entry counts although no line end
// follows it.
TEST_F(EnterSequenceTest, OneSectionFillsItsFieldAndTheRestIsUnknown) {
  writeTable("[10]\r\nT=1996");
  testing::FakeVinWindow window(kTruck);
  EnterSequence([this] { return dir.path("gmvin"); }).run(window);
  EXPECT_EQ(window.texts["Label_45C"], "不明\n不明\n不明");
  EXPECT_EQ(window.texts["LabelCountry"], "不明");
  EXPECT_EQ(window.texts["Label_8_6C"], "不明");
  EXPECT_EQ(window.texts["Label_10C"], "1996");
  EXPECT_EQ(window.texts["Label_12C"], "228585");
}

// The expected calls fix the order of the checks: an empty VIN moves the focus, a bad one brings
// the error message, and only then is the clip button enabled and the table looked for. A missing
// table therefore still leaves the button enabled.
TEST_F(EnterSequenceTest, StopsEarlyWithoutTouchingAField) {
  const std::string noTable = "message " + std::string(PositionDecoder::kNoTableMessage);
  const struct {
    const char* what;
    std::string vin;
    bool folderAsTable;
    Calls calls;
  } cases[] = {
      {"empty VIN", "", false, {"vinText", "focusVinField"}},
      {"failed check",
       "2G1fp32k0V2139565",
       false,
       {"vinText", "message " + VinCheck::errorMessage()}},
      {"16 characters",
       "2G1FP32K0V213956",
       false,
       {"vinText", "message " + VinCheck::errorMessage()}},
      {"no table", kCar, false, {"vinText", "enableClipButton", noTable}},
      {"folder named like the table", kCar, true, {"vinText", "enableClipButton", noTable}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears a file or folder left by an earlier case, so that no case depends on its place in the
    // list.
    std::filesystem::remove_all(table());
    if (c.folderAsTable) std::filesystem::create_directory(table());
    EXPECT_EQ(run(c.vin), c.calls);
  }
}

TEST_F(EnterSequenceTest, AnEditedTableShowsOnTheNextDecode) {
  writeTable("[10]\nV=first\n");
  testing::FakeVinWindow window(kCar);
  // One object serves both runs, so a table kept from the first would still show "first" in the
  // second.
  const EnterSequence enter([this] { return dir.path("gmvin"); });
  enter.run(window);
  EXPECT_EQ(window.texts["Label_10C"], "first");
  writeTable("[10]\nV=second\n");
  enter.run(window);
  EXPECT_EQ(window.texts["Label_10C"], "second");
}

TEST_F(EnterSequenceTest, TheTableIsLookedForUnderTheExecutablesCurrentName) {
  std::ofstream(dir.path("old.ini")) << "[10]\nV=old\n";
  std::ofstream(dir.path("new.ini")) << "[10]\nV=new\n";
  std::string name = "old";
  // The name is captured by reference and both tables exist throughout, so "new" appears only if
  // the path is asked for again on each run.
  const EnterSequence enter([&] { return dir.path(name); });
  testing::FakeVinWindow window(kCar);
  enter.run(window);
  EXPECT_EQ(window.texts["Label_10C"], "old");
  name = "new";
  enter.run(window);
  EXPECT_EQ(window.texts["Label_10C"], "new");
}

TEST_F(EnterSequenceTest, PositionThreeChoosesTheSystem) {
  // Covers the printable ASCII characters, with "0" and "9" as the neighbours of the car range
  // that must give a truck. Vin::from has to accept each of these, as its result is dereferenced
  // unchecked.
  for (char c = 0x20; c < 0x7f; ++c) {
    std::string vin = "1GCEC14W6TZ228585";
    vin[2] = c;
    const auto expected =
        c >= '1' && c <= '8' ? PositionDecoder::System::kCar : PositionDecoder::System::kTruck;
    EXPECT_EQ(PositionDecoder::systemOf(*Vin::from(vin)), expected) << c;
  }
}

}  // namespace
}  // namespace gmvin
