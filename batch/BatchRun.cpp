#include "BatchRun.h"

#include <algorithm>
#include <exception>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>

#include "ChunkPipeline.h"
#include "common/Messages.h"
#include "decode/ChunkDecoder.h"
#include "decode/FieldCache.h"
#include "input/ChunkReader.h"
#include "output/ChunkWriter.h"
#include "output/Formats.h"

namespace gmvin {
namespace {

// Lines and bytes of input per chunk. There are 2 x jobs + 2 chunks in flight, and the records of
// a chunk take up to some 1.2 KB a line (the text format) and three times the bytes of a line that
// is no VIN (each byte shown as U+FFFD), so about 16,000 lines and 2 MB of input in flight hold
// some 20 to 40 MB at most, for any number of jobs: chunks get shorter as jobs get more.
constexpr std::size_t kLinesInFlight = 16384;
constexpr std::size_t kMaxChunkLines = 1024, kMinChunkLines = 64;
constexpr std::size_t kBytesInFlight = std::size_t{2} << 20;
constexpr std::size_t kMaxChunkBytes = std::size_t{64} << 10, kMinChunkBytes = std::size_t{8} << 10;
// The remembered records of all jobs together (see FieldCache).
constexpr std::size_t kCacheBytes = std::size_t{16} << 20;

}  // namespace

BatchRun::Outcome BatchRun::run(const TableLookup& table, const Options& options,
                                const std::vector<std::string>& inputs, const Io& io) {
  Outcome outcome;
  // Whatever fails on any thread (a thread that cannot be started, an exception while reading or
  // decoding) stops the run: the first reason is shown, every thread that started is joined.
  std::mutex failureMutex;
  std::string failure;
  const auto fail = [&](const std::string& why) {
    std::lock_guard lock(failureMutex);
    if (failure.empty()) failure = why;
  };
  try {
    runStages(table, options, inputs, io, outcome, fail);
  } catch (const std::bad_alloc&) {
    fail(std::string(Messages::tr("not enough memory")));
  } catch (const std::exception& e) {
    fail(e.what());
  } catch (...) {
    fail(std::string(Messages::tr("unknown error")));
  }
  if (!failure.empty()) {
    io.message(Messages::text("stopped: %s", {failure}));
    outcome.stopped = true;
  }
  return outcome;
}

// The stages of one run and what they share: the reader, one writer of the format for every
// decoder, the decoders' cache, the writer of the output and the framing around the records.
struct BatchRun::Stages {
  Stages(const TableLookup& table, const Options& options, const std::vector<std::string>& inputs,
         const Io& io, Outcome& outcome, unsigned jobs)
      : table(table),
        options(options),
        cache(kCacheBytes),
        format(makeWriter(options.kind)),
        writer(io, format->separator(), outcome),
        reader(inputs, io, options,
               std::clamp(kLinesInFlight / 2 / jobs, kMinChunkLines, kMaxChunkLines),
               std::clamp(kBytesInFlight / 2 / jobs, kMinChunkBytes, kMaxChunkBytes)) {}

  // A decoder of chunks over the run's decode table, writer and cache; one per decoding thread.
  ChunkDecoder decoder() const {
    return ChunkDecoder(table, *format, cache, options.fixedFields, options.explain);
  }

  // Decodes the lines of `chunk` into its records.
  static void decode(ChunkDecoder& decoder, Chunk& chunk) {
    chunk.out.clear();
    chunk.result = decoder.decode(chunk.lines, *chunk.input, chunk.firstLine, chunk.out);
  }

  // Writes what comes before the records, for inputs of the layout `input`.
  void begin(const InputLayout& input) {
    format->begin(options.header, input, framing);
    writer.write(framing);
    begun = true;
  }

  // Writes the records of `chunk`, after what comes before them; false once writing has failed.
  // The header names a sheet's columns: it waits for the first sheet's first chunk.
  bool write(const Chunk& chunk) {
    if (!begun) begin(*chunk.input);
    return writer.write(chunk);
  }

  // Writes what comes after the records and flushes the output.
  void finish(Outcome& outcome) {
    if (!begun) begin(reader.firstLayout() ? *reader.firstLayout() : InputLayout());
    framing.clear();
    format->end(outcome.records, framing);
    writer.write(framing);
    writer.finish();
    outcome.inputError = reader.inputError();
  }

  const TableLookup& table;
  const Options& options;
  mutable FieldCache cache;
  const std::unique_ptr<RecordWriter> format;
  ChunkWriter writer;
  ChunkReader reader;
  std::string framing;
  bool begun = false;
};

void BatchRun::runStages(const TableLookup& table, const Options& options,
                         const std::vector<std::string>& inputs, const Io& io, Outcome& outcome,
                         const std::function<void(const std::string&)>& fail) {
  const unsigned jobs = std::clamp(options.jobs, 1u, kMaxJobs);
  Stages stages(table, options, inputs, io, outcome, jobs);
  if (!options.vinColumn) stages.begin(InputLayout());
  if (jobs == 1)
    runOneThread(stages);
  else
    runPipeline(stages, jobs, fail);
  stages.finish(outcome);
}

void BatchRun::runOneThread(Stages& stages) {
  ChunkDecoder decoder = stages.decoder();
  Chunk chunk;
  while (stages.reader.fill(chunk)) {
    Stages::decode(decoder, chunk);
    if (!stages.write(chunk)) break;
  }
}

void BatchRun::runPipeline(Stages& stages, unsigned jobs,
                           const std::function<void(const std::string&)>& fail) {
  ChunkPipeline pipeline(2 * jobs + 2);
  std::vector<std::thread> threads;
  // Starts `work` on a thread of its own; a failure in it, or in starting it, stops the run.
  const auto start = [&](const char* what, auto work) {
    try {
      threads.emplace_back([&pipeline, &fail, what, work] {
        try {
          work();
        } catch (const std::bad_alloc&) {
          fail(Messages::text("%s: %s", {Messages::tr(what), Messages::tr("not enough memory")}));
          pipeline.stop();
        } catch (const std::exception& e) {
          fail(Messages::text("%s: %s", {Messages::tr(what), e.what()}));
          pipeline.stop();
        } catch (...) {
          fail(Messages::text("%s: %s", {Messages::tr(what), Messages::tr("unknown error")}));
          pipeline.stop();
        }
      });
      return true;
    } catch (const std::system_error& e) {
      fail(Messages::text("cannot start a thread: %s", {e.what()}));
      pipeline.stop();
      return false;
    }
  };
  bool started = start(Messages::N_("reading failed"), [&] {
    while (Chunk* c = pipeline.takeFree()) {
      if (!stages.reader.fill(*c)) {
        pipeline.giveBack(c);
        break;
      }
      pipeline.filled(c);
    }
    pipeline.readAll();
  });
  for (unsigned i = 0; started && i < jobs; ++i) {
    started = start(Messages::N_("decoding failed"), [&] {
      ChunkDecoder decoder = stages.decoder();
      while (Chunk* c = pipeline.takeFilled()) {
        Stages::decode(decoder, *c);
        pipeline.decoded(c);
      }
    });
  }
  try {
    while (Chunk* c = pipeline.takeDecoded()) {
      if (!stages.write(*c)) break;
      pipeline.written(c);
    }
  } catch (...) {
    pipeline.stop();
    for (std::thread& t : threads)
      t.join();
    throw;
  }
  pipeline.stop();  // after the last chunk, or early: the reader and decoders end either way
  for (std::thread& t : threads)
    t.join();
}

}  // namespace gmvin
