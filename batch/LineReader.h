#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace gmvin {

// Reads a stream line by line in large blocks. Memory stays bounded whatever the input: a line
// longer than kMaxLine bytes is kept only up to kMaxLine bytes (it is no VIN either way), cut
// before a UTF-8 character that would not fit whole.
class LineReader {
 public:
  static constexpr std::size_t kMaxLine = 4096;

  explicit LineReader(std::FILE* stream) : stream_(stream), buffer_(1 << 16) {}

  // The next line without its LF (a CR before it stays); false at the end of the stream.
  bool next(std::string& line);

  // The same, appended to `lines` with an LF after it.
  bool appendNext(std::string& lines);

  // Whether reading stopped on an error rather than at the end.
  bool failed() const { return std::ferror(stream_) != 0; }

  // Where a line of more than kMaxLine bytes is cut: kMaxLine, or less so that a UTF-8 character
  // that starts before kMaxLine and ends after it is dropped whole. `line` holds more than
  // kMaxLine bytes.
  static std::size_t cutPoint(std::string_view line);

 private:
  std::FILE* stream_;
  std::vector<char> buffer_;
  std::size_t begin_ = 0, end_ = 0;
  bool done_ = false;
};

}  // namespace gmvin
