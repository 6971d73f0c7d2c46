#pragma once

#include <string>
#include <vector>

#include "input/InputSource.h"

namespace gmvin {

// Reads an input's text line by line in large blocks. Memory stays bounded whatever the input: a
// line longer than `maxLine` bytes (kMaxLine for a list of VINs) is kept only up to there (it is no
// VIN either way), cut before a UTF-8 character that would not fit whole.
class LineReader {
 public:
  static constexpr std::size_t kMaxLine = 4096;

  explicit LineReader(InputSource& source, std::size_t maxLine = kMaxLine)
      : source_(source), maxLine_(maxLine), buffer_(1 << 16) {}

  // The next line without its LF (a CR before it stays); false at the end of the stream.
  bool next(std::string& line);

  // The same, appended to `lines` with an LF after it.
  bool appendNext(std::string& lines);

  // Appends whole lines as appendNext() does, each with its LF: `maxLines` of them, or fewer
  // once `lines` holds `maxBytes` bytes or more, or the input has no more for now (the lines
  // read so far are given rather than wait for more). Answers how many; 0 at the end.
  std::size_t appendLines(std::string& lines, std::size_t maxLines, std::size_t maxBytes);

  // Whether reading stopped on an error rather than at the end.
  bool failed() const { return source_.failed(); }

  // Where a line of more than `maxLine` bytes is cut: `maxLine`, or less so that a UTF-8
  // character that starts before the cut and ends after it is dropped whole.
  static std::size_t cutPoint(std::string_view line, std::size_t maxLine = kMaxLine);

 private:
  InputSource& source_;
  const std::size_t maxLine_;
  std::vector<char> buffer_;
  std::size_t begin_ = 0, end_ = 0;
  bool done_ = false;
};

}  // namespace gmvin
