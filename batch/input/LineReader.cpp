#include "input/LineReader.h"

#include <algorithm>
#include <cstring>

#include "TextEncoding.h"

namespace gmvin {

std::size_t LineReader::cutPoint(std::string_view line, std::size_t maxLine) {
  return TextEncoding::wholeCharacters(line.substr(0, maxLine), TextEncoding::Kind::kUtf8);
}

bool LineReader::next(std::string& line) {
  line.clear();
  if (!appendNext(line)) return false;
  line.pop_back();
  return true;
}

bool LineReader::appendNext(std::string& lines) {
  const std::size_t start = lines.size();
  bool any = false;
  for (;;) {
    if (begin_ == end_) {
      if (done_) break;
      end_ = source_.read(buffer_.data(), buffer_.size());
      begin_ = 0;
      if (end_ == 0) {
        done_ = true;
        break;
      }
    }
    any = true;
    const char* from = buffer_.data() + begin_;
    const auto* newline = static_cast<const char*>(std::memchr(from, '\n', end_ - begin_));
    const std::size_t length = newline ? static_cast<std::size_t>(newline - from) : end_ - begin_;
    // One byte past the limit is kept, to tell a cut line.
    const std::size_t kept = lines.size() - start;
    if (kept <= maxLine_) lines.append(from, std::min(length, maxLine_ + 1 - kept));
    begin_ += length;
    if (newline) {
      ++begin_;
      break;
    }
  }
  if (!any) return false;
  if (lines.size() - start > maxLine_) {
    lines.resize(start + cutPoint(std::string_view(lines).substr(start), maxLine_));
  }
  lines += '\n';
  return true;
}

std::size_t LineReader::appendLines(std::string& lines, std::size_t maxLines,
                                    std::size_t maxBytes) {
  std::size_t count = 0;
  while (count < maxLines && lines.size() < maxBytes) {
    // The whole lines at the start of the buffer, in one piece: finding their ends is all the
    // work there is per line.
    const char* from = buffer_.data() + begin_;
    const std::size_t size = end_ - begin_;
    std::size_t taken = 0;
    while (count < maxLines && lines.size() + taken < maxBytes) {
      const auto* newline = static_cast<const char*>(std::memchr(from + taken, '\n', size - taken));
      if (newline == nullptr || static_cast<std::size_t>(newline - from) - taken > maxLine_) break;
      taken = static_cast<std::size_t>(newline - from) + 1;
      ++count;
    }
    lines.append(from, taken);
    begin_ += taken;
    if (count == maxLines || lines.size() >= maxBytes) break;
    // A line that goes on past the buffer, or is too long: on its own. Only the first line of a
    // call waits for more input, so that what has come is handed on.
    if (count > 0 && begin_ == end_) break;
    if (!appendNext(lines)) break;
    ++count;
  }
  return count;
}

}  // namespace gmvin
