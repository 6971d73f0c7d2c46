#pragma once

#include <string>
#include <vector>

#include "TableLookup.h"
#include "common/RunTerms.h"

namespace gmvin {

// One run of gmvin-batch over its inputs: reads the lines, decodes them on `jobs` threads and
// writes the records in input order, so that the output is the same byte for byte whatever the
// number of jobs. The input is cut into chunks of lines, of which a fixed number is in flight at
// any time, so memory stays flat however long the input is. The decode table is shared by all jobs
// and only read.
class BatchRun {
 public:
  // The most jobs a run takes; more are taken as this many.
  static constexpr unsigned kMaxJobs = 64;

  // What a run is given and gives back (common/RunTerms.h).
  using Options = RunOptions;
  using Io = RunIo;
  using Outcome = RunOutcome;

  // Decodes every record of `inputs` in turn with `table`. An input that cannot be opened or
  // read, or a sheet that ChunkReader refuses, is reported through io.message and skipped. A
  // broken output pipe (the reader went away) ends the run early without a message; another write
  // error ends it too. Never throws: whatever goes wrong on any thread stops the run with its
  // reason (Outcome::stopped).
  static Outcome run(const TableLookup& table, const Options& options,
                     const std::vector<std::string>& inputs, const Io& io);

 private:
  // The reader, the decoders' shared pieces and the writer of one run.
  struct Stages;
  // The first reason a run stopped for, kept without allocating.
  class Failure;

  // Reads, decodes and writes every chunk: on the calling thread alone for one job
  // (runOneThread), else on a reading thread, `options.jobs` decoding threads and the calling
  // thread as the writer (runPipeline). Either may throw; a thread's failure goes to `failure`.
  static void runStages(const TableLookup& table, const Options& options,
                        const std::vector<std::string>& inputs, const Io& io, Outcome& outcome,
                        Failure& failure);
  static void runOneThread(Stages& stages);
  static void runPipeline(Stages& stages, unsigned jobs, Failure& failure);
};

}  // namespace gmvin
