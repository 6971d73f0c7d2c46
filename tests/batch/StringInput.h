#pragma once

#include <algorithm>
#include <cstring>
#include <string>

#include "common/ByteInput.h"

namespace gmvin::testing {

// An input that gives the bytes of a string, at most `piece` at a time, as a pipe or a terminal
// may.
class StringInput : public ByteInput {
 public:
  explicit StringInput(std::string bytes, std::size_t piece = std::string::npos)
      : bytes_(std::move(bytes)), piece_(piece) {}

  long read(char* buffer, std::size_t size) override {
    const std::size_t n = std::min({size, piece_, bytes_.size() - at_});
    std::memcpy(buffer, bytes_.data() + at_, n);
    at_ += n;
    return static_cast<long>(n);
  }

  bool isTerminal() const override { return false; }

 private:
  const std::string bytes_;
  const std::size_t piece_;
  std::size_t at_ = 0;
};

}  // namespace gmvin::testing
