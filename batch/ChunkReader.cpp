#include "ChunkReader.h"

#include <cerrno>
#include <cstring>

namespace gmvin {

bool ChunkReader::fill(Chunk& chunk) {
  chunk.lines.clear();
  std::size_t count = 0;
  while (count < chunkLines_ && chunk.lines.size() < chunkBytes_) {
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

bool ChunkReader::openNext() {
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

void ChunkReader::closeCurrent() {
  if (reader_->failed()) {
    io_.message("error reading " + name_);
    inputError_ = true;
  }
  reader_.reset();
  if (file_ != io_.in) std::fclose(file_);
  file_ = nullptr;
}

}  // namespace gmvin
