#include "platform/Env.h"

#include <windows.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/WideText.h"
#include "platform/WindowsError.h"

namespace gmvin::platform {
namespace {

// Closes a file handle when it goes out of scope.
class FileHandle {
 public:
  explicit FileHandle(HANDLE handle) : handle_(handle) {}
  ~FileHandle() {
    if (isOpen()) CloseHandle(handle_);
  }
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  bool isOpen() const { return handle_ != INVALID_HANDLE_VALUE; }
  HANDLE get() const { return handle_; }

 private:
  HANDLE handle_;
};

}  // namespace

// Windows gives large pages only to a program granted the right to lock memory: the allocator's.
LargeBuffer::LargeBuffer(std::size_t bytes, Pages)
    : data_(static_cast<char*>(::operator new(bytes))), bytes_(bytes) {}

LargeBuffer::~LargeBuffer() {
  ::operator delete(data_);
}

std::string executablePath() {
  std::vector<wchar_t> wide(MAX_PATH);
  DWORD length;
  while ((length = GetModuleFileNameW(nullptr, wide.data(), static_cast<DWORD>(wide.size()))) ==
             wide.size() &&
         wide.size() < 32768) {
    wide.resize(wide.size() * 2);
  }
  if (length == 0 || length == wide.size()) return {};
  return toUtf8(std::wstring_view(wide.data(), length));
}

std::string_view pathSeparators() {
  return "\\/";
}

PathKind kindOf(const std::string& path) {
  // Opened for no access at all, which asks only for what the entry is: a device (NUL, CON) is
  // no file on a disk.
  const FileHandle file(
      path.empty() ? INVALID_HANDLE_VALUE
                   : CreateFileW(toUtf16(path).c_str(), 0,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!file.isOpen()) return PathKind::kNothing;
  BY_HANDLE_FILE_INFORMATION information;
  if (GetFileType(file.get()) != FILE_TYPE_DISK ||
      !GetFileInformationByHandle(file.get(), &information)) {
    return PathKind::kOther;
  }
  return information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY ? PathKind::kFolder
                                                                 : PathKind::kRegular;
}

FileContents tryReadFile(const std::string& path, std::size_t maxBytes, const PieceVisitor& piece,
                         LargeBuffer::Pages pages) {
  FileContents contents;
  std::error_code error;
  const auto status = path.empty()
                          ? std::filesystem::file_status(std::filesystem::file_type::not_found)
                          : std::filesystem::status(std::filesystem::path(toUtf16(path)), error);
  if (std::filesystem::is_directory(status)) {
    contents.problem = std::strerror(EISDIR);
    return contents;
  }
  if (!error && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
    contents.problem = "not a regular file";
    return contents;
  }
  // Others may go on writing, renaming or deleting the file while it is read.
  const FileHandle file(path.empty()
                            ? INVALID_HANDLE_VALUE
                            : CreateFileW(toUtf16(path).c_str(), GENERIC_READ,
                                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                          nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.isOpen()) {
    const DWORD code = path.empty() ? ERROR_FILE_NOT_FOUND : GetLastError();
    const int reason = errnoOf(code);
    contents.missing = reason == ENOENT;
    contents.problem = reason != 0 ? std::strerror(reason) : messageOf(code);
    return contents;
  }
  LARGE_INTEGER size{};
  if (GetFileType(file.get()) != FILE_TYPE_DISK) {
    contents.problem = "not a regular file";
    return contents;
  }
  if (!GetFileSizeEx(file.get(), &size)) {
    contents.problem = lastErrorText();
    return contents;
  }
  // Read, not mapped: while a view of it is mapped, no other program can shorten the file, so an
  // editor saving it in place would fail.
  const auto atOpening = static_cast<unsigned long long>(size.QuadPart > 0 ? size.QuadPart : 0);
  contents.cut = atOpening > maxBytes;
  FileBytes& bytes = contents.bytes;
  bytes = FileBytes(atOpening < maxBytes ? static_cast<std::size_t>(atOpening) : maxBytes, pages);
  std::size_t done = 0;
  while (done < bytes.capacity()) {
    const std::size_t left = bytes.capacity() - done;
    const DWORD chunk = static_cast<DWORD>(left < kPieceBytes ? left : kPieceBytes);
    DWORD got = 0;
    if (!ReadFile(file.get(), bytes.room() + done, chunk, &got, nullptr)) {
      contents.problem = lastErrorText();
      break;
    }
    if (got == 0) {
      contents.problem = kShortened;
      break;
    }
    done += got;
    bytes.setSize(done);
    if (piece) piece(bytes.view());
  }
  return contents;
}

}  // namespace gmvin::platform
