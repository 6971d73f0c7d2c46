#pragma once

#include <cstdio>
#include <string>

namespace gmvin {

// The file that gmvin-batch's -o names. It is written beside its place under another name and put
// in its place only by commit(), at once, so that a run that fails, is interrupted or is killed
// leaves what was there (and the file that a link points to, not the link, is replaced). A path
// that is no regular file (/dev/null, a FIFO, a terminal) is written to as it is.
class OutputFile {
 public:
  OutputFile() = default;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  ~OutputFile();  // discard()s what was not committed

  // Opens the file to write for `path`; false when it cannot (see error()): a folder, a folder
  // that does not exist or may not be written.
  bool open(const std::string& path);

  // Where to write, once open.
  std::FILE* stream() const { return stream_; }

  // Puts what was written in the place of the file; false when it cannot (see error()), and the
  // file is then as it was.
  bool commit();

  // Drops what was written: the file is as it was.
  void discard();

  // The errno value of what failed.
  int error() const { return error_; }

 private:
  std::FILE* stream_ = nullptr;
  std::string target_;     // the file to replace
  std::string temporary_;  // what is written, beside it; empty when writing to target_ itself
  int error_ = 0;
};

}  // namespace gmvin
