#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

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

// Memory for a large array that is written soon after it is taken (a table's bytes, an index of
// it). Not zero-filled: what is read before it is written is unspecified. Throws std::bad_alloc
// when there is no memory.
class LargeBuffer {
 public:
  // Where the memory comes from.
  enum class Pages {
    // Where the system has them, pages of 2 MiB, so that megabytes taken once cost a few page
    // faults instead of thousands (reading the 8.9 MB shipped table took 9.5-13.5 ms in pages
    // of 4 KiB and 2.5-3 ms in these).
    kLarge,
    // The allocator's, which reuses without a page fault what a program gives back and takes
    // again (the window reads its table at every Enter).
    kAllocator,
  };

  LargeBuffer() = default;
  explicit LargeBuffer(std::size_t bytes, Pages pages = Pages::kLarge);
  ~LargeBuffer();
  LargeBuffer(LargeBuffer&& other) noexcept
      : data_(std::exchange(other.data_, nullptr)),
        bytes_(std::exchange(other.bytes_, 0)),
        mapped_(std::exchange(other.mapped_, false)) {}
  LargeBuffer& operator=(LargeBuffer&& other) noexcept {
    LargeBuffer gone(std::move(*this));
    data_ = std::exchange(other.data_, nullptr);
    bytes_ = std::exchange(other.bytes_, 0);
    mapped_ = std::exchange(other.mapped_, false);
    return *this;
  }

  char* data() const { return data_; }
  std::size_t size() const { return bytes_; }

 private:
  char* data_ = nullptr;
  std::size_t bytes_ = 0;
  bool mapped_ = false;  // mapped in large pages, not the allocator's
};

// `count` objects in a LargeBuffer, not initialized: each is written before it is read. T is an
// aggregate or a trivial type, whose objects the memory holds once written.
template <typename T>
class LargeArray {
  static_assert(std::is_aggregate_v<T> || std::is_trivially_default_constructible_v<T>);
  static_assert(std::is_trivially_destructible_v<T>);

 public:
  // Gives up the objects for `count` new ones.
  void reset(std::size_t count) {
    if (count > SIZE_MAX / sizeof(T)) throw std::bad_alloc();
    bytes_ = LargeBuffer(count * sizeof(T));
  }
  T* get() const { return reinterpret_cast<T*>(bytes_.data()); }
  T& operator[](std::size_t i) const { return get()[i]; }

 private:
  LargeBuffer bytes_;
};

// The bytes read from a file, in memory of their own that is not zero-filled before the read
// fills it: a table of megabytes is written once, not twice.
class FileBytes {
 public:
  FileBytes() = default;
  // Room for `capacity` bytes, none of them read yet.
  explicit FileBytes(std::size_t capacity,
                     LargeBuffer::Pages pages = LargeBuffer::Pages::kAllocator)
      : data_(capacity, pages), capacity_(capacity) {}

  // The room, for the reader to fill.
  char* room() { return data_.data(); }
  std::size_t capacity() const { return capacity_; }
  // Makes the first `size` bytes of the room (at most its capacity) the bytes read.
  void setSize(std::size_t size) { size_ = size < capacity_ ? size : capacity_; }

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  std::string_view view() const { return {data_.data(), size_}; }
  operator std::string_view() const { return view(); }

 private:
  LargeBuffer data_;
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
// Never blocks on a FIFO or device. The bytes are in memory of `pages`.
FileContents tryReadFile(const std::string& path, std::size_t maxBytes,
                         const PieceVisitor& piece = nullptr,
                         LargeBuffer::Pages pages = LargeBuffer::Pages::kAllocator);

}  // namespace gmvin::platform
