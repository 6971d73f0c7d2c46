#include "program/OutputFile.h"

#include <cerrno>

#include "program/BatchPlatform.h"

namespace gmvin {

namespace platform = BatchPlatform;

OutputFile::~OutputFile() {
  discard();
}

bool OutputFile::open(const std::string& path) {
  target_ = platform::resolvedPath(path);
  switch (platform::outputPlace(target_)) {
    case platform::OutputPlace::kFolder:
      error_ = EISDIR;
      return false;
    case platform::OutputPlace::kOther:
      stream_ = platform::openOutput(target_);
      break;
    case platform::OutputPlace::kMissing:
    case platform::OutputPlace::kFile:
      stream_ = platform::createBeside(target_, temporary_);
      if (stream_) platform::removeOnInterrupt(temporary_);
      break;
  }
  if (!stream_) error_ = errno;
  return stream_ != nullptr;
}

bool OutputFile::commit() {
  if (!stream_) return false;
  std::FILE* stream = stream_;
  stream_ = nullptr;
  bool done = temporary_.empty()
                  ? std::fclose(stream) == 0
                  : platform::closeWritten(stream) && platform::replaceFile(temporary_, target_);
  if (!done) {
    error_ = errno;
    if (!temporary_.empty()) platform::removeFile(temporary_);
  }
  platform::keepOnInterrupt();
  temporary_.clear();
  return done;
}

void OutputFile::discard() {
  if (!stream_) return;
  std::fclose(stream_);
  stream_ = nullptr;
  if (!temporary_.empty()) {
    platform::removeFile(temporary_);
    platform::keepOnInterrupt();
    temporary_.clear();
  }
}

}  // namespace gmvin
