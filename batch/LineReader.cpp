#include "LineReader.h"

#include <cstring>

namespace gmvin {

bool LineReader::next(std::string& line) {
  line.clear();
  bool any = false;
  for (;;) {
    if (begin_ == end_) {
      if (done_) return any;
      end_ = std::fread(buffer_.data(), 1, buffer_.size(), stream_);
      begin_ = 0;
      if (end_ == 0) {
        done_ = true;
        return any;
      }
    }
    any = true;
    const char* start = buffer_.data() + begin_;
    const auto* newline = static_cast<const char*>(std::memchr(start, '\n', end_ - begin_));
    const std::size_t length = newline ? static_cast<std::size_t>(newline - start) : end_ - begin_;
    if (line.size() < kMaxLine) line.append(start, std::min(length, kMaxLine - line.size()));
    begin_ += length;
    if (newline) {
      ++begin_;
      return true;
    }
  }
}

}  // namespace gmvin
