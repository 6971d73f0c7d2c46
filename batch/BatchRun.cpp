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

// A failure may come from a thread that has just run out of memory, so keeping it allocates
// nothing: the stage is a message of the catalogue, the reason is copied into a fixed buffer (cut
// if longer), and the text is made once the run's threads have ended.
class BatchRun::Failure {
 public:
  // Keeps the run's failure unless one was kept before: `reason` in `pattern` (a message of the
  // catalogue with one "%s", or null for the reason alone).
  void set(const char* pattern, std::string_view reason) noexcept {
    keep(pattern, nullptr, reason);
  }

  // Keeps a failure in `stage` (a message of the catalogue) for the exception being handled, as
  // "STAGE: REASON"; call it in a catch block.
  void setFromCurrent(const char* stage) noexcept {
    try {
      throw;
    } catch (const std::bad_alloc&) {
      keep(nullptr, stage, Messages::tr("not enough memory"));
    } catch (const std::exception& e) {
      keep(nullptr, stage, e.what());
    } catch (...) {
      keep(nullptr, stage, Messages::tr("unknown error"));
    }
  }

  bool empty() const { return !kept_; }

  // "stopped: " and the failure, in the user's language.
  std::string text() const {
    const std::string_view reason(reason_, length_);
    std::string failure;
    if (stage_)
      failure = Messages::text("%s: %s", {Messages::tr(stage_), reason});
    else if (pattern_)
      failure = Messages::text(pattern_, {reason});
    else
      failure = reason;
    return Messages::text("stopped: %s", {failure});
  }

 private:
  void keep(const char* pattern, const char* stage, std::string_view reason) noexcept {
    std::lock_guard lock(mutex_);
    if (kept_) return;
    kept_ = true;
    pattern_ = pattern;
    stage_ = stage;
    length_ = std::min(reason.size(), sizeof reason_);
    std::copy_n(reason.data(), length_, reason_);
  }

  std::mutex mutex_;
  bool kept_ = false;
  const char* pattern_ = nullptr;
  const char* stage_ = nullptr;
  char reason_[512];
  std::size_t length_ = 0;
};

BatchRun::Outcome BatchRun::run(const TableLookup& table, const Options& options,
                                const std::vector<std::string>& inputs, const Io& io) {
  Outcome outcome;
  // Whatever fails on any thread (a thread that cannot be started, an exception while reading or
  // decoding) stops the run: the first reason is shown, every thread that started is joined.
  Failure failure;
  try {
    runStages(table, options, inputs, io, outcome, failure);
  } catch (...) {
    failure.setFromCurrent(nullptr);
  }
  if (!failure.empty()) {
    try {
      io.message(failure.text());
    } catch (...) {
      // No memory left even for the message: the status still says the run stopped.
    }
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
                         Failure& failure) {
  const unsigned jobs = std::clamp(options.jobs, 1u, kMaxJobs);
  Stages stages(table, options, inputs, io, outcome, jobs);
  if (!options.vinColumn) stages.begin(InputLayout());
  if (jobs == 1)
    runOneThread(stages);
  else
    runPipeline(stages, jobs, failure);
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

void BatchRun::runPipeline(Stages& stages, unsigned jobs, Failure& failure) {
  ChunkPipeline pipeline(2 * jobs + 2);
  std::vector<std::thread> threads;
  threads.reserve(jobs + 1);
  // Starts `work` on a thread of its own; a failure in it, or in starting it, stops the run.
  // Nothing that handles a failure allocates: the thread may have run out of memory.
  const auto start = [&](const char* what, auto work) {
    try {
      threads.emplace_back([&pipeline, &failure, what, work] {
        try {
          work();
        } catch (...) {
          failure.setFromCurrent(what);
          pipeline.stop();
        }
      });
      return true;
    } catch (const std::system_error& e) {
      failure.set(Messages::N_("cannot start a thread: %s"), e.what());
    } catch (const std::bad_alloc&) {
      failure.set(Messages::N_("cannot start a thread: %s"), Messages::tr("not enough memory"));
    }
    pipeline.stop();
    return false;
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
