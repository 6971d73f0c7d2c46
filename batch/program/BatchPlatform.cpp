#include "program/BatchPlatform.h"

#include <cerrno>

#include "platform/Env.h"

// What is the same on every system; the rest is in posix/ and windows/.
namespace gmvin::BatchPlatform {

bool closeWritten(std::FILE* stream) {
  bool written = std::fflush(stream) == 0 && syncToDisk(stream);
  const int reason = errno;
  if (std::fclose(stream) != 0 && written) return false;
  errno = reason;
  return written;
}

std::string programFolder() {
  return std::string(platform::folderOf(platform::executablePath()));
}

}  // namespace gmvin::BatchPlatform
