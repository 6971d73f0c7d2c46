#pragma once

#include <cstddef>
#include <string_view>

#include "common/Chunk.h"
#include "common/RunTerms.h"

namespace gmvin {

// Writes the records of gmvin-batch's chunks to io.out, in the order it is given them, joined by
// the format's separator; counts them into `outcome` and reports progress every kProgressEvery.
// After a failed write it writes nothing more: `outcome.output` says why (a broken pipe or
// another error).
class ChunkWriter {
 public:
  static constexpr std::size_t kProgressEvery = 1000000;

  ChunkWriter(const RunIo& io, std::string_view separator, RunOutcome& outcome)
      : io_(io), separator_(separator), outcome_(outcome) {}

  // Writes `text` as it is (the header); false once writing has failed.
  bool write(std::string_view text);

  // Writes the records of `chunk`; false once writing has failed.
  bool write(const Chunk& chunk);

  // Flushes the output at the end of the run.
  void finish();

 private:
  bool ok() const { return outcome_.output == RunOutcome::Output::kWritten; }
  void failed();

  const RunIo& io_;
  const std::string_view separator_;
  RunOutcome& outcome_;
};

}  // namespace gmvin
