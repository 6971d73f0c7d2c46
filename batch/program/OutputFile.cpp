#include "program/OutputFile.h"

#include <cerrno>

#include "platform/Env.h"
#include "program/BatchPlatform.h"

namespace gmvin {

OutputFile::~OutputFile() {
  discard();
}

bool OutputFile::open(const std::string& path) {
  target_ = BatchPlatform::resolvedPath(path);
  switch (platform::kindOf(target_)) {
    case platform::PathKind::kFolder:  // no place for output
      error_ = EISDIR;
      return false;
    case platform::PathKind::kOther:  // a device, FIFO or terminal: written as it is (/dev/null)
      stream_ = BatchPlatform::openOutput(target_);
      break;
    case platform::PathKind::kNothing:
    case platform::PathKind::kRegular:
      stream_ = BatchPlatform::createBeside(target_, temporary_);
      if (stream_) BatchPlatform::removeOnInterrupt(temporary_);
      break;
  }
  if (!stream_) error_ = errno;
  return stream_ != nullptr;
}

bool OutputFile::commit() {
  if (!stream_) return false;
  std::FILE* stream = stream_;
  stream_ = nullptr;
  bool done = temporary_.empty() ? std::fclose(stream) == 0
                                 : BatchPlatform::closeWritten(stream) &&
                                       BatchPlatform::replaceFile(temporary_, target_);
  if (!done) {
    error_ = errno;
    if (!temporary_.empty()) BatchPlatform::removeFile(temporary_);
  }
  BatchPlatform::keepOnInterrupt();
  temporary_.clear();
  return done;
}

void OutputFile::discard() {
  if (!stream_) return;
  std::fclose(stream_);
  stream_ = nullptr;
  if (!temporary_.empty()) {
    BatchPlatform::removeFile(temporary_);
    BatchPlatform::keepOnInterrupt();
    temporary_.clear();
  }
}

}  // namespace gmvin
