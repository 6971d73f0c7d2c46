#include "input/InputSource.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace gmvin {
namespace {

using Kind = TextEncoding::Kind;

constexpr std::size_t kBlock = std::size_t{1} << 16;

}  // namespace

std::size_t InputSource::read(char* buffer, std::size_t size) {
  if (!started_) start();
  for (;;) {
    if (textBegin_ < text_.size()) {
      const std::size_t n = std::min(size, text_.size() - textBegin_);
      std::memcpy(buffer, text_.data() + textBegin_, n);
      textBegin_ += n;
      if (textBegin_ == text_.size()) {
        text_.clear();
        textBegin_ = 0;
      }
      return n;
    }
    const bool eightBit = encoding_ == Kind::kUtf8 || encoding_ == Kind::kUtf8Bom;
    if (eightBit && raw_.empty()) {
      // Straight into the caller's buffer: the common case, and the one a terminal needs.
      if (atEnd_) return 0;
      long n;
      do {
        n = input_->read(buffer, size);
      } while (n < 0 && errno == EINTR);
      if (n <= 0) {
        if (n < 0) error_ = errno;
        atEnd_ = true;
        return 0;
      }
      const auto got = static_cast<std::size_t>(n);
      if (decided_) return got;
      const std::size_t ascii = TextEncoding::asciiPrefix(std::string_view(buffer, got));
      if (ascii == got) return got;
      raw_.assign(buffer + ascii, got - ascii);  // to decide on before it is handed out
      if (ascii > 0) return ascii;
      continue;
    }
    convert();
    if (textBegin_ < text_.size()) continue;
    if (atEnd_) return 0;
    fill();
  }
}

bool InputSource::fill() {
  if (atEnd_) return false;
  const std::size_t old = raw_.size();
  raw_.resize(old + kBlock);
  long n;
  do {
    n = input_->read(raw_.data() + old, kBlock);
  } while (n < 0 && errno == EINTR);
  raw_.resize(old + static_cast<std::size_t>(std::max(n, 0L)));
  if (n <= 0) {
    if (n < 0) error_ = errno;
    atEnd_ = true;
  }
  return n > 0;
}

void InputSource::start() {
  started_ = true;
  // Enough bytes to tell a byte-order mark, or the first line of a terminal.
  while (raw_.size() < 4 && raw_.find('\n') == std::string::npos && fill()) {
  }
  const std::string_view bytes = raw_;
  const TextEncoding::Mark mark = TextEncoding::markAt(bytes);
  if (mark.length > 0) {
    encoding_ = mark.encoding;
    decided_ = encoding_ == Kind::kUtf8Bom;
  } else if (bytes.size() >= 2 && bytes[0] != '\0' && bytes[1] == '\0') {
    encoding_ = Kind::kUtf16Le;
  } else if (bytes.size() >= 2 && bytes[0] == '\0' && bytes[1] != '\0') {
    encoding_ = Kind::kUtf16Be;
  }
  raw_.erase(0, mark.length);
  if (encoding_ == Kind::kUtf8 || encoding_ == Kind::kUtf8Bom) {
    const std::size_t ascii = decided_ ? raw_.size() : TextEncoding::asciiPrefix(raw_);
    text_.assign(raw_, 0, ascii);
    raw_.erase(0, ascii);
  }
}

void InputSource::convert() {
  if (raw_.empty()) return;
  if (encoding_ == Kind::kUtf8 && !decided_) {
    // raw_ starts with the input's first byte beyond ASCII: UTF-8 if the rest of its line is, else
    // CP932. A character cut at the block's end waits for the rest.
    std::string_view judged = std::string_view(raw_).substr(0, raw_.find('\n'));
    judged = judged.substr(0, TextEncoding::wholeCharacters(judged, Kind::kUtf8));
    if (judged.empty() && !atEnd_) return;
    if (!TextEncoding::isValidUtf8(judged.empty() ? std::string_view(raw_) : judged)) {
      encoding_ = Kind::kCp932;
    }
    decided_ = true;
  }
  if (encoding_ == Kind::kUtf8 || encoding_ == Kind::kUtf8Bom) {
    text_ = std::move(raw_);  // handed out as it is; a record repairs what is not UTF-8
    raw_.clear();
    return;
  }
  const std::size_t whole = atEnd_ ? raw_.size() : TextEncoding::wholeCharacters(raw_, encoding_);
  text_ = TextEncoding::decodeAs(std::string_view(raw_).substr(0, whole), encoding_);
  raw_.erase(0, whole);
}

}  // namespace gmvin
