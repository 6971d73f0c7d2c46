#include "platform/Env.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

namespace gmvin::platform {
namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define GMVIN_PLAIN_LARGE_BUFFERS  // the sanitizers watch the allocator's memory, not mapped pages
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define GMVIN_PLAIN_LARGE_BUFFERS
#endif
#endif

// The size of a large page, and the least buffer that is given them: a smaller one would leave
// most of its page unused.
constexpr std::size_t kLargePage = std::size_t{2} << 20;

#if defined(MADV_HUGEPAGE) && !defined(GMVIN_PLAIN_LARGE_BUFFERS)
constexpr bool kLargePages = true;
#else
constexpr bool kLargePages = false;
#endif

std::size_t pagesFor(std::size_t bytes) {
  return (bytes + kLargePage - 1) & ~(kLargePage - 1);
}

}  // namespace

LargeBuffer::LargeBuffer(std::size_t bytes, Pages pages) : bytes_(bytes) {
  if (!kLargePages || pages != Pages::kLarge || bytes < kLargePage) {
    data_ = static_cast<char*>(::operator new(bytes));
    return;
  }
  // Mapped a page more than needed, then cut to start at a page's boundary: the system gives
  // large pages only to whole aligned pages of a mapping.
  const std::size_t size = pagesFor(bytes);
  if (size + kLargePage < size) throw std::bad_alloc();
  void* mapped = ::mmap(nullptr, size + kLargePage, PROT_READ | PROT_WRITE,
                        MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) throw std::bad_alloc();
  const auto at = reinterpret_cast<std::uintptr_t>(mapped);
  const std::uintptr_t aligned = (at + kLargePage - 1) & ~std::uintptr_t{kLargePage - 1};
  if (aligned != at) ::munmap(mapped, aligned - at);
  ::munmap(reinterpret_cast<void*>(aligned + size), at + kLargePage - aligned);
#ifdef MADV_HUGEPAGE
  ::madvise(reinterpret_cast<void*>(aligned), size, MADV_HUGEPAGE);  // a hint: small pages if not
#endif
  data_ = reinterpret_cast<char*>(aligned);
  mapped_ = true;
}

LargeBuffer::~LargeBuffer() {
  if (mapped_)
    ::munmap(data_, pagesFor(bytes_));
  else
    ::operator delete(data_);
}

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

FileContents tryReadFile(const std::string& path, std::size_t maxBytes, const PieceVisitor& piece,
                         LargeBuffer::Pages pages) {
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
    bytes = FileBytes(size < maxBytes ? size : maxBytes, pages);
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
