#pragma once

#include <cstddef>

namespace gmvin {

// One input of gmvin-batch as the system gives its bytes: a file, a pipe, a terminal.
// BatchPlatform::openInput() makes them.
class ByteInput {
 public:
  virtual ~ByteInput() = default;

  // Reads up to `size` bytes into `buffer`, returning as soon as there are some (a terminal gives
  // each line when it is typed): their number, 0 at the end, -1 on an error with errno set.
  virtual long read(char* buffer, std::size_t size) = 0;

  // Whether a person types the input: a terminal or console.
  virtual bool isTerminal() const = 0;
};

}  // namespace gmvin
