#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "TextEncoding.h"
#include "common/ByteInput.h"

namespace gmvin {

// The text of one input in UTF-8, whatever encoding it came in, read as it comes (nothing waits
// for the end of the input). The encoding is decided as the decode table's is, from what the input
// holds: a UTF-8 byte-order mark is dropped; UTF-16 LE or BE is recognised by its byte-order mark,
// or without one by a NUL byte beside the first character (no list of VINs starts so otherwise),
// and turned into UTF-8; other input is UTF-8 unless the first line with bytes beyond ASCII is
// not, and then CP932 (Shift-JIS as Windows and Excel write it) from there on. What is invalid in
// the encoding becomes U+FFFD, as in a decode table.
class InputSource {
 public:
  explicit InputSource(std::unique_ptr<ByteInput> input) : input_(std::move(input)) {}

  // Reads up to `size` bytes (at least 4) of the text into `buffer`, returning as soon as there
  // are some: their number, 0 at the end or after an error. A multi-byte character may be split
  // between two reads.
  std::size_t read(char* buffer, std::size_t size);

  // Whether reading stopped on an error, and its errno value.
  bool failed() const { return error_ != 0; }
  int error() const { return error_; }

  // Whether a person types the input (see ByteInput).
  bool isTerminal() const { return input_->isTerminal(); }

  // The encoding as far as it is decided: kUtf8 until the input shows otherwise.
  TextEncoding::Kind encoding() const { return encoding_; }

 private:
  // Reads raw bytes after what raw_ holds; false at the end or on an error.
  bool fill();
  // Decides on the encoding from the first bytes, dropping a byte-order mark.
  void start();
  // Turns raw_ into text_ as far as whole characters go (all of it at the end), keeping the rest
  // in raw_.
  void convert();

  std::unique_ptr<ByteInput> input_;
  TextEncoding::Kind encoding_ = TextEncoding::Kind::kUtf8;
  bool started_ = false;
  bool decided_ = false;  // for 8-bit input: whether bytes beyond ASCII have told UTF-8 or CP932
  bool atEnd_ = false;
  int error_ = 0;
  std::string raw_;   // bytes read but not yet converted
  std::string text_;  // converted text not yet handed out, from textBegin_
  std::size_t textBegin_ = 0;
};

}  // namespace gmvin
