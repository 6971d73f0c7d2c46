#include "platform/Env.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace gmvin::platform {

std::string executablePath() {
  std::vector<char> buffer(256);
  for (;;) {
    const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (length < 0) return {};
    if (static_cast<std::size_t>(length) < buffer.size()) {
      return std::string(buffer.data(), static_cast<std::size_t>(length));
    }
    if (buffer.size() >= (1u << 20)) return {};
    buffer.resize(buffer.size() * 2);
  }
}

std::string_view pathSeparators() {
  return "/";
}

PathKind kindOf(const std::string& path) {
  struct stat info;
  if (path.empty() || ::stat(path.c_str(), &info) != 0) return PathKind::kNothing;
  if (S_ISREG(info.st_mode)) return PathKind::kRegular;
  return S_ISDIR(info.st_mode) ? PathKind::kFolder : PathKind::kOther;
}

FileContents tryReadFile(const std::string& path, std::size_t maxBytes, const PieceVisitor& piece) {
  FileContents contents;
  // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
  const int fd =
      path.empty() ? -1 : ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    const int error = path.empty() ? ENOENT : errno;
    contents.missing = error == ENOENT;
    contents.problem = std::strerror(error);
    return contents;
  }
  struct stat info;
  if (::fstat(fd, &info) != 0) {
    contents.problem = std::strerror(errno);
  } else if (S_ISDIR(info.st_mode)) {
    contents.problem = std::strerror(EISDIR);
  } else if (!S_ISREG(info.st_mode)) {
    contents.problem = "not a regular file";
  } else {
    // Read, not mapped: a mapped file that another program shortens (an editor saving it in
    // place) kills the reader with SIGBUS at its next look at the lost pages.
    const auto size = static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 0);
    contents.cut = size > maxBytes;
    FileBytes& bytes = contents.bytes;
    bytes = FileBytes(size < maxBytes ? size : maxBytes);
    std::size_t done = 0;
    while (done < bytes.capacity()) {
      const std::size_t left = bytes.capacity() - done;
      const ssize_t got = ::read(fd, bytes.room() + done, left < kPieceBytes ? left : kPieceBytes);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) contents.problem = std::strerror(errno);
      if (got == 0) contents.problem = kShortened;
      if (got <= 0) break;
      done += static_cast<std::size_t>(got);
      bytes.setSize(done);
      if (piece) piece(bytes.view());
    }
  }
  ::close(fd);
  return contents;
}

}  // namespace gmvin::platform
