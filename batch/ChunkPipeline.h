#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <vector>

#include "common/Chunk.h"

namespace gmvin {

// The chunks in flight between gmvin-batch's reading thread, its decoding threads and its writing
// thread. A chunk goes free -> filled -> decoded -> written -> free; there are `size` of them, so
// memory stays fixed, and decoded chunks are handed to the writer in the order they were read.
// Every member may be called from any thread.
class ChunkPipeline {
 public:
  explicit ChunkPipeline(std::size_t size) : chunks_(size), decoded_(size, nullptr) {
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
    filled_.pop_front();
    return c;
  }
  void decoded(Chunk* c) {
    {
      std::lock_guard lock(mutex_);
      decoded_[c->sequence % decoded_.size()] = c;
    }
    decodedOne_.notify_one();
  }

  // For the writer: the next chunk in input order, or nullptr once all are written or the run is
  // stopped.
  Chunk* takeDecoded() {
    std::unique_lock lock(mutex_);
    Chunk*& slot = decoded_[written_ % decoded_.size()];
    decodedOne_.wait(
        lock, [&] { return stopped_ || slot != nullptr || (readAll_ && written_ == read_); });
    if (stopped_) return nullptr;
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

  // Ends the run early: every take answers nullptr from now on.
  void stop() {
    {
      std::lock_guard lock(mutex_);
      stopped_ = true;
    }
    freed_.notify_all();
    filledOne_.notify_all();
    decodedOne_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable freed_, filledOne_, decodedOne_;  // for the reader, decoders, writer
  std::vector<Chunk> chunks_;
  std::vector<Chunk*> free_;
  std::deque<Chunk*> filled_;    // in the order they were read
  std::vector<Chunk*> decoded_;  // by sequence number modulo the number of chunks
  std::size_t read_ = 0, written_ = 0;
  bool readAll_ = false, stopped_ = false;
};

}  // namespace gmvin
