#include "BatchRun.h"

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>

#include "ChunkDecoder.h"
#include "LineReader.h"

namespace gmvin {
namespace {

// Lines and bytes of input per chunk, and chunks in flight. The records of a chunk may take some
// 1.2 KB a line (the text format), so about 16,000 lines in flight hold some 20 MB at most, for
// any number of jobs: chunks get shorter as jobs get more.
constexpr std::size_t kLinesInFlight = 16384;
constexpr std::size_t kMaxChunkLines = 1024, kMinChunkLines = 64;
constexpr std::size_t kMaxChunkBytes = std::size_t{256} << 10;
// The remembered records of all jobs together (see FieldCache), and the least for one job.
constexpr std::size_t kCacheBytes = std::size_t{16} << 20, kMinCacheBytes = std::size_t{256} << 10;
constexpr std::size_t kProgressEvery = 1000000;

struct Chunk {
  std::string lines;  // whole lines, each ended by LF
  std::string out;    // their records
  ChunkDecoder::Result result;
  std::size_t sequence = 0;
};

// Reads the inputs one after another into chunks of whole lines.
class ChunkReader {
 public:
  ChunkReader(const std::vector<std::string>& inputs, const BatchRun::Io& io,
              std::size_t chunkLines)
      : inputs_(inputs), io_(io), chunkLines_(chunkLines) {}

  // Fills `chunk` with the next lines; false once every input is read.
  bool fill(Chunk& chunk) {
    chunk.lines.clear();
    std::size_t count = 0;
    while (count < chunkLines_ && chunk.lines.size() < kMaxChunkBytes) {
      if (!reader_ && !openNext()) break;
      if (!reader_->appendNext(chunk.lines)) {
        closeCurrent();
        if (count > 0) break;  // a chunk never spans two inputs
        continue;
      }
      ++count;
    }
    return count > 0;
  }

  bool inputError() const { return inputError_; }

 private:
  bool openNext() {
    while (next_ < inputs_.size()) {
      const std::string& input = inputs_[next_++];
      if (input == "-") {
        file_ = io_.in;
      } else {
        file_ = io_.open(input);
        if (!file_) {
          io_.message("cannot read " + input + ": " + std::strerror(errno));
          inputError_ = true;
          continue;
        }
      }
      name_ = input;
      reader_ = std::make_unique<LineReader>(file_);
      return true;
    }
    return false;
  }

  void closeCurrent() {
    if (reader_->failed()) {
      io_.message("error reading " + name_);
      inputError_ = true;
    }
    reader_.reset();
    if (file_ != io_.in) std::fclose(file_);
    file_ = nullptr;
  }

  const std::vector<std::string>& inputs_;
  const BatchRun::Io& io_;
  const std::size_t chunkLines_;
  std::size_t next_ = 0;
  std::FILE* file_ = nullptr;
  std::string name_;
  std::unique_ptr<LineReader> reader_;
  bool inputError_ = false;
};

// Writes the records of the chunks in order, joined by the format's separator.
class ChunkWriter {
 public:
  ChunkWriter(const BatchRun::Io& io, std::string_view separator, BatchRun::Outcome& outcome)
      : io_(io), separator_(separator), outcome_(outcome) {}

  // False once writing has failed.
  bool write(std::string_view text) {
    if (text.empty() || outcome_.output != BatchRun::Outcome::Output::kWritten) return ok();
    if (std::fwrite(text.data(), 1, text.size(), io_.out) != text.size()) failed();
    return ok();
  }

  bool write(const Chunk& chunk) {
    if (chunk.result.records == 0) return ok();
    if (outcome_.records > 0) write(separator_);
    write(chunk.out);
    outcome_.anyFailed |= chunk.result.anyFailed;
    const std::size_t before = outcome_.records;
    outcome_.records += chunk.result.records;
    if (io_.progress && outcome_.records / kProgressEvery > before / kProgressEvery) {
      io_.progress(outcome_.records / kProgressEvery * kProgressEvery);
    }
    return ok();
  }

  void finish() {
    if (ok() && std::fflush(io_.out) != 0) failed();
  }

 private:
  bool ok() const { return outcome_.output == BatchRun::Outcome::Output::kWritten; }
  void failed() {
    outcome_.output = errno == EPIPE ? BatchRun::Outcome::Output::kBrokenPipe
                                     : BatchRun::Outcome::Output::kFailed;
  }

  const BatchRun::Io& io_;
  const std::string_view separator_;
  BatchRun::Outcome& outcome_;
};

// The chunks in flight between the reading thread, the decoding threads and the writing thread
// (the caller's). A chunk goes free -> filled -> decoded -> written -> free; there are `size` of
// them, and decoded chunks are written in the order they were read.
class Pipeline {
 public:
  explicit Pipeline(std::size_t size) : chunks_(size), decoded_(size, nullptr) {
    for (Chunk& c : chunks_)
      free_.push_back(&c);
  }

  // For the reader: a free chunk, or nullptr once the run is stopped.
  Chunk* takeFree() {
    std::unique_lock lock(mutex_);
    freed_.wait(lock, [&] { return stopped_ || !free_.empty(); });
    if (stopped_) return nullptr;
    Chunk* c = free_.back();
    free_.pop_back();
    return c;
  }
  void giveBack(Chunk* c) {
    std::lock_guard lock(mutex_);
    free_.push_back(c);
  }
  void filled(Chunk* c) {
    {
      std::lock_guard lock(mutex_);
      c->sequence = read_++;
      filled_.push_back(c);
    }
    filledOne_.notify_one();
  }
  void readAll() {
    {
      std::lock_guard lock(mutex_);
      readAll_ = true;
    }
    filledOne_.notify_all();
    decodedOne_.notify_all();
  }

  // For a decoder: the next filled chunk, or nullptr once there are no more.
  Chunk* takeFilled() {
    std::unique_lock lock(mutex_);
    filledOne_.wait(lock, [&] { return stopped_ || !filled_.empty() || readAll_; });
    if (stopped_ || filled_.empty()) return nullptr;
    Chunk* c = filled_.front();
    filled_.erase(filled_.begin());
    return c;
  }
  void decoded(Chunk* c) {
    {
      std::lock_guard lock(mutex_);
      decoded_[c->sequence % decoded_.size()] = c;
    }
    decodedOne_.notify_one();
  }

  // For the writer: the next chunk in input order, or nullptr once all are written.
  Chunk* takeDecoded() {
    std::unique_lock lock(mutex_);
    Chunk*& slot = decoded_[written_ % decoded_.size()];
    decodedOne_.wait(lock, [&] { return slot != nullptr || (readAll_ && written_ == read_); });
    Chunk* c = slot;
    slot = nullptr;
    return c;
  }
  void written(Chunk* c) {
    {
      std::lock_guard lock(mutex_);
      ++written_;
      free_.push_back(c);
    }
    freed_.notify_one();
  }

  void stop() {
    {
      std::lock_guard lock(mutex_);
      stopped_ = true;
    }
    freed_.notify_all();
    filledOne_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable freed_, filledOne_, decodedOne_;  // for the reader, decoders, writer
  std::vector<Chunk> chunks_;
  std::vector<Chunk*> free_, filled_;
  std::vector<Chunk*> decoded_;  // by sequence number modulo the number of chunks
  std::size_t read_ = 0, written_ = 0;
  bool readAll_ = false, stopped_ = false;
};

}  // namespace

BatchRun::Outcome BatchRun::run(const TableLookup& table, const Options& options,
                                const std::vector<std::string>& inputs, const Io& io) {
  const unsigned jobs = std::clamp(options.jobs, 1u, kMaxJobs);
  const std::size_t chunkLines =
      std::clamp(kLinesInFlight / 2 / jobs, kMinChunkLines, kMaxChunkLines);
  const std::size_t cacheBytes = std::max(kCacheBytes / jobs, kMinCacheBytes);
  const RecordFormat format(options.kind);

  Outcome outcome;
  ChunkWriter writer(io, format.separator(), outcome);
  if (options.header) {
    std::string header;
    format.header(header);
    writer.write(header);
  }
  ChunkReader reader(inputs, io, chunkLines);

  if (jobs == 1) {
    ChunkDecoder decoder(table, options.kind, cacheBytes);
    Chunk chunk;
    while (reader.fill(chunk)) {
      chunk.out.clear();
      chunk.result = decoder.decode(chunk.lines, chunk.out);
      if (!writer.write(chunk)) break;
    }
  } else {
    Pipeline pipeline(2 * jobs + 2);
    std::thread reading([&] {
      while (Chunk* c = pipeline.takeFree()) {
        if (!reader.fill(*c)) {
          pipeline.giveBack(c);
          break;
        }
        pipeline.filled(c);
      }
      pipeline.readAll();
    });
    std::vector<std::thread> decoding;
    for (unsigned i = 0; i < jobs; ++i) {
      decoding.emplace_back([&] {
        ChunkDecoder decoder(table, options.kind, cacheBytes);
        while (Chunk* c = pipeline.takeFilled()) {
          c->out.clear();
          c->result = decoder.decode(c->lines, c->out);
          pipeline.decoded(c);
        }
      });
    }
    while (Chunk* c = pipeline.takeDecoded()) {
      if (!writer.write(*c)) {
        pipeline.stop();
        break;
      }
      pipeline.written(c);
    }
    reading.join();
    for (std::thread& t : decoding)
      t.join();
  }
  writer.finish();
  outcome.inputError = reader.inputError();
  return outcome;
}

}  // namespace gmvin
