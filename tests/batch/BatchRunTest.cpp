// A run of gmvin-batch that fails on one of its threads stops with the reason, joins every thread
// and returns; nothing ends the process.
#include "BatchRun.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "DecodeTable.h"
#include "StringInput.h"
#include "TableIndex.h"
#include "Vin.h"
#include "VinCheck.h"

namespace gmvin {
namespace {

// A table that fails after a number of lookups, as a table could when memory runs out.
class FailingTable : public TableLookup {
 public:
  explicit FailingTable(int lookups) : left_(lookups) {}
  std::optional<std::string> find(std::string_view, std::string_view) const override {
    if (left_.fetch_sub(1) <= 0) throw std::runtime_error("out of table");
    return "x";
  }

 private:
  mutable std::atomic<int> left_;
};

// Opens a standard input of `count` VINs that pass, each of other positions 4 to 8.
std::function<std::unique_ptr<ByteInput>(const std::string&)> vinInput(int count) {
  std::string lines;
  const std::string alphabet = "0123456789ABCDEFGHJKLMNPRSTUVWXYZ";
  for (int i = 0; i < count; ++i) {
    std::string vin = "2G1FP32K0V2139565";
    for (int p = 3, n = i; p < 8; ++p, n /= static_cast<int>(alphabet.size()))
      vin[p] = alphabet[n % alphabet.size()];
    vin[8] = VinCheck::expectedCheckCharacter(*Vin::from(vin));
    lines += vin + "\n";
  }
  return [lines](const std::string&) { return std::make_unique<testing::StringInput>(lines); };
}

struct Ran {  // what a run answered, showed and wrote
  BatchRun::Outcome outcome;
  std::vector<std::string> messages;
  std::string out;
};

Ran runWith(const TableLookup& table, unsigned jobs, const BatchRun::Io& base,
            const std::vector<std::string>& inputs = {"-"}) {
  Ran run;
  BatchRun::Io io = base;
  std::FILE* out = std::tmpfile();
  io.out = out;
  io.message = [&run](const std::string& text) { run.messages.push_back(text); };
  BatchRun::Options options;
  options.jobs = jobs;
  run.outcome = BatchRun::run(table, options, inputs, io);
  std::rewind(out);
  char buffer[1 << 16];
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, out)) > 0;)
    run.out.append(buffer, got);
  std::fclose(out);
  return run;
}

TEST(BatchRunTest, ADecoderThatThrowsStopsTheRunWithItsReason) {
  for (unsigned jobs : {1u, 2u, 8u}) {
    SCOPED_TRACE(jobs);
    BatchRun::Io io;
    io.open = vinInput(50000);
    const FailingTable table(100000);  // a few thousand VINs in
    const Ran run = runWith(table, jobs, io);
    EXPECT_TRUE(run.outcome.stopped);
    EXPECT_LT(run.outcome.records, 50000u);
    ASSERT_EQ(run.messages.size(), 1u);
    EXPECT_EQ(run.messages[0],
              jobs == 1 ? "stopped: out of table" : "stopped: decoding failed: out of table");
  }
}

TEST(BatchRunTest, AReaderThatThrowsStopsTheRunWithItsReason) {
  for (unsigned jobs : {1u, 4u}) {
    SCOPED_TRACE(jobs);
    BatchRun::Io io;
    io.open = [](const std::string&) -> std::unique_ptr<ByteInput> {
      throw std::runtime_error("no file today");
    };
    const DecodeTable table = DecodeTable::fromBytes("[10]\nV=1997\n");
    const Ran run = runWith(table, jobs, io, {"vins.txt"});
    EXPECT_TRUE(run.outcome.stopped);
    ASSERT_EQ(run.messages.size(), 1u);
    EXPECT_EQ(run.messages[0],
              jobs == 1 ? "stopped: no file today" : "stopped: reading failed: no file today");
  }
}

// The records come out in input order, byte for byte the same for any number of jobs, with the
// shipped table on a list that mixes every kind of line: models that repeat, VINs of other
// positions 4 to 8 and 11, random lines (some failing the check), blank lines, lines that are no
// UTF-8. (Under scripts/test --thread, the runs of 2, 8 and 16 jobs are the ones watched.)
TEST(BatchRunTest, EveryNumberOfJobsWritesTheSameBytes) {
  const std::string alphabet = "0123456789ABCDEFGHJKLMNPRSTUVWXYZ";
  const char* models[] = {"2G1FP32K0V2139565", "1GCEC14W6TZ228585", "1GCHK29U11E231511",
                          "1GTGK13U83F214071", "3GNFK16387G115163", "W06VR52R6WR227722"};
  std::mt19937 random(25);
  std::string lines;
  for (int i = 0; i < 30000; ++i) {
    std::string vin = models[random() % std::size(models)];
    switch (random() % 5) {
      case 0:  // a model again, another serial
        break;
      case 1:
        for (int p : {3, 4, 5, 6, 7, 10})
          vin[p] = alphabet[random() % alphabet.size()];
        break;
      case 2:
        for (char& c : vin)
          c = alphabet[random() % alphabet.size()];
        break;
      case 3:
        lines += random() % 2 ? "\n" : "\xFF\xFE not a VIN \x01\n";
        continue;
      default:
        vin[2] = alphabet[random() % alphabet.size()];
    }
    for (int p = 11; p < 17; ++p)
      vin[p] = static_cast<char>('0' + random() % 10);
    vin[8] = VinCheck::expectedCheckCharacter(*Vin::from(vin));
    if (random() % 10 == 0) vin[8] = vin[8] == '1' ? '2' : '1';
    lines += vin + "\n";
  }
  const TableIndex table{DecodeTable(GMVIN_SHIPPED_TABLE)};
  BatchRun::Io io;
  io.open = [&lines](const std::string&) { return std::make_unique<testing::StringInput>(lines); };
  const Ran one = runWith(table, 1, io);
  EXPECT_GT(one.outcome.records, 20000u);
  for (unsigned jobs : {2u, 8u, 16u}) {
    const Ran many = runWith(table, jobs, io);
    EXPECT_EQ(many.outcome.records, one.outcome.records) << jobs;
    EXPECT_TRUE(many.out == one.out) << jobs << " jobs wrote other bytes";
  }
}

TEST(BatchRunTest, ARunThatSucceedsSaysNothing) {
  BatchRun::Io io;
  io.open = vinInput(20000);
  const DecodeTable table = DecodeTable::fromBytes("[10]\nV=1997\n");
  const Ran run = runWith(table, 8, io);
  EXPECT_FALSE(run.outcome.stopped);
  EXPECT_EQ(run.outcome.records, 20000u);
  EXPECT_TRUE(run.messages.empty());
}

}  // namespace
}  // namespace gmvin
