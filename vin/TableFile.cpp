/*
 * Looks up what stands at a path and reads a regular file into a string, through the C++ library
 * on Windows and POSIX calls elsewhere. Failures come back as kMissing or as empty or shortened
 * bytes, so readAll alone does not tell an unreadable file from an empty one.
 */
#include "TableFile.h"

#include <sys/stat.h>

#if defined(_WIN32)
#include <filesystem>
#include <fstream>
#else
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace gmvin::TableFile {

#if defined(_WIN32)

Presence presence(const std::string& path) {
  std::error_code error;
  const auto status = std::filesystem::status(std::filesystem::u8path(path), error);
  if (error || !std::filesystem::exists(status) || std::filesystem::is_directory(status)) {
    return Presence::kMissing;
  }
  return std::filesystem::is_regular_file(status) ? Presence::kRegular : Presence::kOther;
}

std::string readAll(const std::string& path, std::size_t maxBytes) {
  if (presence(path) != Presence::kRegular) return {};
  std::ifstream in(std::filesystem::u8path(path), std::ios::binary);
  std::string bytes;
  char buffer[65536];
  // A short last read sets the stream's fail state, yet gcount() still counts its bytes: 70000
  // bytes arrive as 65536, then 4464, and the loop ends.
  while (in && bytes.size() < maxBytes) {
    in.read(buffer, static_cast<std::streamsize>(std::min(sizeof buffer, maxBytes - bytes.size())));
    bytes.append(buffer, static_cast<std::size_t>(in.gcount()));
  }
  return bytes;
}

#else

Presence presence(const std::string& path) {
  struct stat info;
  // stat follows links, so a dangling one fails here; so does a path whose folder may not be
  // searched.
  if (path.empty() || ::stat(path.c_str(), &info) != 0 || S_ISDIR(info.st_mode)) {
    return Presence::kMissing;
  }
  return S_ISREG(info.st_mode) ? Presence::kRegular : Presence::kOther;
}

std::string readAll(const std::string& path, std::size_t maxBytes) {
  // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return {};
  std::string bytes;
  struct stat info;
  // Asked of the open descriptor, as the path may name something else by now.
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
    const auto size = static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 0);
    bytes.resize(size < maxBytes ? size : maxBytes);
    std::size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) break;  // an error, or the file was truncated meanwhile
      done += static_cast<std::size_t>(got);
    }
    // Cuts off the zeros that resize put where no bytes were read.
    bytes.resize(done);
  }
  ::close(fd);
  return bytes;
}

#endif

}  // namespace gmvin::TableFile
