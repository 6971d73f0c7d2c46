#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// What the VIN logic asks of the operating system: the running program's path, whether a file
// is there, and its bytes. Each system answers in a file of its own (posix/Env.cpp,
// windows/Env.cpp); the rest of vin/ is standard C++ alone. Paths are UTF-8 on every system.
namespace gmvin::platform {

// The full path of the running executable, as the system reports it for the running module
// (links resolved); empty when the system cannot tell.
std::string executablePath();

// The characters that end a folder's name in a path: "/", and on Windows "\" too.
std::string_view pathSeparators();

// The folder part of `path` with its trailing separator; empty for a path without a folder.
inline std::string_view folderOf(std::string_view path) {
  const std::size_t slash = path.find_last_of(pathSeparators());
  return slash == std::string_view::npos ? std::string_view() : path.substr(0, slash + 1);
}

// What is at a path, links followed.
enum class PathKind {
  kNothing,  // nothing there, or a dangling link
  kRegular,  // a regular file
  kFolder,
  kOther,  // a FIFO, device, socket or terminal (/dev/null; on Windows NUL, CON)
};

PathKind kindOf(const std::string& path);

enum class Presence {
  kMissing,  // nothing there, a dangling link, or a folder (a folder does not count)
  kRegular,  // a regular file, or a link to one
  kOther,    // a FIFO, device, socket or a link to one: present, but read as empty
};

// What is at `path` for a file to be read (kindOf, a folder counted as missing).
inline Presence presence(const std::string& path) {
  switch (kindOf(path)) {
    case PathKind::kRegular:
      return Presence::kRegular;
    case PathKind::kOther:
      return Presence::kOther;
    case PathKind::kNothing:
    case PathKind::kFolder:
      break;
  }
  return Presence::kMissing;
}

// Reads the regular file at `path`: at most `maxBytes`, and no more than its size when opened
// (a file that grows meanwhile is read as it was). Answers an empty text for anything that is
// not a regular file once opened, or cannot be opened or read. Never blocks on a FIFO or device.
std::string readFile(const std::string& path, std::size_t maxBytes);

// What tryReadFile() found at a path.
struct FileContents {
  std::string bytes;     // what was read, at most the bytes asked for
  std::string problem;   // why the file could not be read whole, in the words of the system
                         // ("Permission denied", "Is a directory", "not a regular file", ...);
                         // empty when it was
  bool missing = false;  // nothing is at the path, or a dangling link (problem says so too)
  bool cut = false;      // the file holds more than the bytes asked for
};

// readFile(), telling why a file could not be read.
FileContents tryReadFile(const std::string& path, std::size_t maxBytes);

}  // namespace gmvin::platform
