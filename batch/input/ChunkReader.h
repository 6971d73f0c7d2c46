#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/Chunk.h"
#include "common/CsvRecord.h"
#include "common/RunTerms.h"
#include "input/InputSource.h"
#include "input/LineReader.h"

namespace gmvin {

// Reads gmvin-batch's inputs one after another ("-" is standard input) into chunks of whole
// records: lines of a list of VINs, or rows of a sheet (--vin-column), whose first record, its
// header, names the columns. An input that cannot be opened or read is reported through
// io.message and skipped, and so is a sheet without the VIN column, or (when `sameColumns`)
// whose columns are not those of the first sheet. Typed input goes a record a chunk, so that
// each is decoded as soon as it is typed.
class ChunkReader {
 public:
  ChunkReader(const std::vector<std::string>& inputs, const RunIo& io, const RunOptions& options,
              std::size_t chunkLines, std::size_t chunkBytes)
      : inputs_(inputs),
        io_(io),
        vinColumn_(options.vinColumn),
        sameColumns_(options.sameColumns),
        chunkLines_(chunkLines),
        chunkBytes_(chunkBytes) {}

  // Fills `chunk.lines` with the next records of one input: `chunkLines` of them, or fewer once
  // they hold `chunkBytes` bytes or more (a line holds at most LineReader::kMaxLine bytes, a
  // sheet's record at most CsvRecord::kMaxRecord), and names the input and the line the chunk
  // starts on; false once every input is read.
  bool fill(Chunk& chunk);

  // Whether some input could not be opened or read, or was refused.
  bool inputError() const { return inputError_; }

  // The layout of the first input opened (the columns of the first sheet), or nullptr.
  const InputLayout* firstLayout() const { return first_.get(); }

 private:
  bool openNext();
  void closeCurrent();
  // Appends the next record of the current input to `lines`; false at its end.
  bool appendRecord(std::string& lines);
  // Appends the lines of a sheet's record that began at `start` of `lines` while a quoted cell
  // runs on (see CsvRecord::kMaxRecord).
  void continueRecord(std::string& lines, std::size_t start);
  // Reads the first record of the current input and makes its layout; false when it is refused.
  bool start();

  const std::vector<std::string>& inputs_;
  const RunIo& io_;
  const std::optional<InputLayout::VinColumn> vinColumn_;
  const bool sameColumns_;
  const std::size_t chunkLines_, chunkBytes_;
  std::size_t next_ = 0;
  std::unique_ptr<InputSource> source_;
  std::unique_ptr<LineReader> reader_;
  std::shared_ptr<InputLayout> input_;
  std::shared_ptr<const InputLayout> first_;
  std::string pending_;  // the input's first record, for its first chunk
  bool hasPending_ = false;
  std::size_t linesRead_ = 0;  // of the current input
  bool inputError_ = false;
};

}  // namespace gmvin
