#pragma once

#include <cstddef>
#include <functional>
#include <memory>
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

// The bytes read from a file, in memory of their own that is not zero-filled before the read
// fills it: a table of megabytes is written once, not twice.
class FileBytes {
 public:
  FileBytes() = default;
  // Room for `capacity` bytes, none of them read yet.
  explicit FileBytes(std::size_t capacity)
      : data_(std::make_unique_for_overwrite<char[]>(capacity)), capacity_(capacity) {}

  // The room, for the reader to fill.
  char* room() { return data_.get(); }
  std::size_t capacity() const { return capacity_; }
  // Makes the first `size` bytes of the room (at most its capacity) the bytes read.
  void setSize(std::size_t size) { size_ = size < capacity_ ? size : capacity_; }

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  std::string_view view() const { return {data_.get(), size_}; }
  operator std::string_view() const { return view(); }

 private:
  std::unique_ptr<char[]> data_;
  std::size_t capacity_ = 0;
  std::size_t size_ = 0;
};

// The problem of a file that ends before the size it had when it was opened: another program
// shortened it (an editor saving it in place, say) while it was read.
inline constexpr const char* kShortened = "the file became shorter while it was read";

// What tryReadFile() found at a path.
struct FileContents {
  FileBytes bytes;       // what was read, at most the bytes asked for
  std::string problem;   // why the file could not be read whole, in the words of the system
                         // ("Permission denied", "Is a directory", "not a regular file", ...);
                         // empty when it was
  bool missing = false;  // nothing is at the path, or a dangling link (problem says so too)
  bool cut = false;      // the file holds more than the bytes asked for
};

// The bytes read in one piece by tryReadFile(): small enough to stay in the processor's cache
// while a caller goes over them.
inline constexpr std::size_t kPieceBytes = std::size_t{128} << 10;

// Called by tryReadFile() after each piece with every byte read so far, the piece's at the end:
// the earlier ones stay as they were.
using PieceVisitor = std::function<void(std::string_view readSoFar)>;

// Reads the regular file at `path`: at most `maxBytes`, and no more than its size when opened (a
// file that grows meanwhile is read as it was; one that shrinks is read up to where it ends, with
// the problem kShortened), in pieces of kPieceBytes, calling `piece` after each. Answers an empty
// text for anything that is not a regular file once opened, or cannot be opened, and tells why.
// Never blocks on a FIFO or device.
FileContents tryReadFile(const std::string& path, std::size_t maxBytes,
                         const PieceVisitor& piece = nullptr);

}  // namespace gmvin::platform
