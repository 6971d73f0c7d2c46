#include "program/BatchPlatform.h"

#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/Env.h"

#if defined(_WIN32)
#include <conio.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <atomic>
#include <cstdlib>

#include "platform/WideText.h"
#else
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#endif
#if defined(__linux__)
#include <sched.h>
#endif

#include <thread>

namespace gmvin::BatchPlatform {
namespace {

// A file, pipe or terminal by its descriptor.
class DescriptorInput : public ByteInput {
 public:
  DescriptorInput(int descriptor, bool owned) : descriptor_(descriptor), owned_(owned) {}
  ~DescriptorInput() override {
#if defined(_WIN32)
    if (owned_) _close(descriptor_);
#else
    if (owned_) ::close(descriptor_);
#endif
  }

  long read(char* buffer, std::size_t size) override {
#if defined(_WIN32)
    return _read(descriptor_, buffer, static_cast<unsigned>(std::min<std::size_t>(size, 1 << 30)));
#else
    return static_cast<long>(::read(descriptor_, buffer, size));
#endif
  }

  bool isTerminal() const override {
#if defined(_WIN32)
    return _isatty(descriptor_) != 0;
#else
    return ::isatty(descriptor_) == 1;
#endif
  }

 private:
  const int descriptor_;
  const bool owned_;
};

#if defined(_WIN32)

// What a person types into a Windows console, in UTF-8 whatever the console's code page, a line
// at a time. A line that starts with Ctrl+Z ends it, as in every console program.
class ConsoleInput : public ByteInput {
 public:
  explicit ConsoleInput(HANDLE console) : console_(console) {}

  long read(char* buffer, std::size_t size) override {
    if (begin_ == line_.size()) {
      if (ended_) return 0;
      wchar_t wide[4096];
      DWORD got = 0;
      if (!ReadConsoleW(console_, wide, 4096, &got, nullptr)) {
        errno = EIO;
        return -1;
      }
      if (got == 0 || wide[0] == 0x1A) {
        ended_ = true;
        return 0;
      }
      line_ = platform::toUtf8({wide, got});
      begin_ = 0;
    }
    const std::size_t n = std::min(size, line_.size() - begin_);
    std::memcpy(buffer, line_.data() + begin_, n);
    begin_ += n;
    return static_cast<long>(n);
  }

  bool isTerminal() const override { return true; }

 private:
  const HANDLE console_;
  std::string line_;
  std::size_t begin_ = 0;
  bool ended_ = false;
};

UINT originalOutputCodePage = 0;

void restoreOutputCodePage() {
  SetConsoleOutputCP(originalOutputCodePage);
}

bool isConsole(DWORD which) {
  DWORD mode;
  return GetConsoleMode(GetStdHandle(which), &mode) != 0;
}

// errno for the system's last error, for the messages of a failed file operation.
void setErrnoFromLastError() {
  switch (GetLastError()) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
      errno = ENOENT;
      break;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:  // open in another program, Excel say
    case ERROR_LOCK_VIOLATION:
      errno = EACCES;
      break;
    case ERROR_DISK_FULL:
      errno = ENOSPC;
      break;
    default:
      errno = EIO;
  }
}

wchar_t pendingFile[MAX_PATH * 4];  // the file to remove on an interrupt, or empty
std::atomic<bool> handlerSet{false};

BOOL WINAPI removePendingFile(DWORD) {
  if (pendingFile[0] != L'\0') DeleteFileW(pendingFile);
  return FALSE;  // and end as the console's default handler ends the program
}

}  // namespace

std::vector<std::string> arguments(int argc, char* argv[]) {
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::string> out;
  if (wide == nullptr) {
    out.assign(argv, argv + argc);
    return out;
  }
  for (int i = 0; i < count; ++i)
    out.push_back(platform::toUtf8(wide[i]));
  LocalFree(wide);
  return out;
}

void prepareStreams() {
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  // The messages (and a record written to the console) are UTF-8: have the console read them so
  // for the run, and give it back its own code page at the end.
  if (isConsole(STD_OUTPUT_HANDLE) || isConsole(STD_ERROR_HANDLE)) {
    originalOutputCodePage = GetConsoleOutputCP();
    if (originalOutputCodePage != CP_UTF8 && SetConsoleOutputCP(CP_UTF8)) {
      std::atexit(restoreOutputCodePage);
    }
  }
}

std::unique_ptr<ByteInput> openInput(const std::string& path) {
  if (path == "-") {
    if (isConsole(STD_INPUT_HANDLE)) {
      return std::make_unique<ConsoleInput>(GetStdHandle(STD_INPUT_HANDLE));
    }
    return std::make_unique<DescriptorInput>(_fileno(stdin), false);
  }
  const int descriptor = _wopen(platform::toUtf16(path).c_str(), _O_RDONLY | _O_BINARY);
  if (descriptor < 0) return nullptr;
  return std::make_unique<DescriptorInput>(descriptor, true);
}

bool stdinIsTerminal() {
  return isConsole(STD_INPUT_HANDLE);
}

bool stderrIsTerminal() {
  return _isatty(_fileno(stderr)) != 0;
}

std::string_view endOfInputKeys() {
  return "Ctrl+Z and Enter";
}

bool consoleIsItsOwn() {
  // Only this process on its console, which is where its input and output go.
  DWORD processes[2];
  return GetConsoleProcessList(processes, 2) == 1 && isConsole(STD_INPUT_HANDLE) &&
         isConsole(STD_OUTPUT_HANDLE);
}

void waitForKey() {
  if (isConsole(STD_INPUT_HANDLE)) _getch();
}

OutputPlace outputPlace(const std::string& path) {
  const HANDLE file = CreateFileW(platform::toUtf16(path).c_str(), 0,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return OutputPlace::kMissing;
  OutputPlace place = OutputPlace::kOther;
  BY_HANDLE_FILE_INFORMATION information;
  if (GetFileType(file) == FILE_TYPE_DISK && GetFileInformationByHandle(file, &information)) {
    place = information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY ? OutputPlace::kFolder
                                                                    : OutputPlace::kFile;
  }
  CloseHandle(file);
  return place;
}

std::string resolvedPath(const std::string& path) {
  return path;
}

std::FILE* openOutput(const std::string& path) {
  return _wfopen(platform::toUtf16(path).c_str(), L"wb");
}

std::FILE* createBeside(const std::string& path, std::string& created) {
  static unsigned count = 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    created =
        path + "." + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(count++) + ".tmp";
    const int descriptor = _wopen(platform::toUtf16(created).c_str(),
                                  _O_CREAT | _O_EXCL | _O_WRONLY | _O_BINARY, _S_IREAD | _S_IWRITE);
    if (descriptor >= 0) return _fdopen(descriptor, "wb");
    if (errno != EEXIST) return nullptr;
  }
  return nullptr;
}

namespace {

// Asks the system to put what `stream` wrote on the disk.
bool syncToDisk(std::FILE* stream) {
  return _commit(_fileno(stream)) == 0;
}

}  // namespace

bool replaceFile(const std::string& from, const std::string& to) {
  if (MoveFileExW(platform::toUtf16(from).c_str(), platform::toUtf16(to).c_str(),
                  MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    return true;
  }
  setErrnoFromLastError();
  return false;
}

void removeFile(const std::string& path) {
  _wremove(platform::toUtf16(path).c_str());
}

void removeOnInterrupt(const std::string& path) {
  const std::wstring wide = platform::toUtf16(path);
  const std::size_t n = std::min(wide.size(), std::size(pendingFile) - 1);
  std::copy(wide.begin(), wide.begin() + static_cast<std::ptrdiff_t>(n), pendingFile);
  pendingFile[n] = L'\0';
  if (!handlerSet.exchange(true)) SetConsoleCtrlHandler(removePendingFile, TRUE);
}

void keepOnInterrupt() {
  pendingFile[0] = L'\0';
}

#else

}  // namespace

std::vector<std::string> arguments(int argc, char* argv[]) {
  return std::vector<std::string>(argv, argv + argc);
}

void prepareStreams() {}

std::unique_ptr<ByteInput> openInput(const std::string& path) {
  if (path == "-") return std::make_unique<DescriptorInput>(STDIN_FILENO, false);
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) return nullptr;
  return std::make_unique<DescriptorInput>(descriptor, true);
}

bool stdinIsTerminal() {
  return ::isatty(STDIN_FILENO) == 1;
}

bool stderrIsTerminal() {
  return ::isatty(STDERR_FILENO) == 1;
}

std::string_view endOfInputKeys() {
  return "Ctrl-D";
}

bool consoleIsItsOwn() {
  return false;
}

void waitForKey() {}

namespace {

char pendingFile[4096];  // the file to remove on an interrupt, or empty

extern "C" void removePendingFile(int signal) {
  if (pendingFile[0] != '\0') ::unlink(pendingFile);
  ::raise(signal);  // the handler was reset: end as the signal ends the program
}

}  // namespace

OutputPlace outputPlace(const std::string& path) {
  struct stat status;
  if (::stat(path.c_str(), &status) != 0) return OutputPlace::kMissing;
  if (S_ISREG(status.st_mode)) return OutputPlace::kFile;
  return S_ISDIR(status.st_mode) ? OutputPlace::kFolder : OutputPlace::kOther;
}

std::string resolvedPath(const std::string& path) {
  char* real = ::realpath(path.c_str(), nullptr);
  if (real == nullptr) return path;
  std::string resolved(real);
  std::free(real);
  return resolved;
}

std::FILE* openOutput(const std::string& path) {
  return std::fopen(path.c_str(), "wb");
}

std::FILE* createBeside(const std::string& path, std::string& created) {
  const auto slash = path.find_last_of('/');
  const std::size_t name = slash == std::string::npos ? 0 : slash + 1;
  std::string pattern = path.substr(0, name) + "." + path.substr(name) + ".XXXXXX";
  const int descriptor = ::mkstemp(pattern.data());
  if (descriptor < 0) return nullptr;
  // mkstemp() makes the file for its owner alone: give it what the file it replaces had, or
  // what a new file gets.
  struct stat status;
  mode_t mode;
  if (::stat(path.c_str(), &status) == 0) {
    mode = status.st_mode & 07777;
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  ::fchmod(descriptor, mode);
  std::FILE* stream = ::fdopen(descriptor, "wb");
  if (stream == nullptr) {
    const int reason = errno;
    ::close(descriptor);
    ::unlink(pattern.c_str());
    errno = reason;
    return nullptr;
  }
  created = pattern;
  return stream;
}

namespace {

// Asks the system to put what `stream` wrote on the disk.
bool syncToDisk(std::FILE* stream) {
  return ::fsync(::fileno(stream)) == 0;
}

}  // namespace

bool replaceFile(const std::string& from, const std::string& to) {
  return std::rename(from.c_str(), to.c_str()) == 0;
}

void removeFile(const std::string& path) {
  ::unlink(path.c_str());
}

void removeOnInterrupt(const std::string& path) {
  const std::size_t n = std::min(path.size(), sizeof pendingFile - 1);
  path.copy(pendingFile, n);
  pendingFile[n] = '\0';
  struct sigaction action = {};
  action.sa_handler = removePendingFile;
  action.sa_flags = SA_RESETHAND;
  for (int signal : {SIGINT, SIGTERM, SIGHUP})
    ::sigaction(signal, &action, nullptr);
}

void keepOnInterrupt() {
  pendingFile[0] = '\0';
}

#endif

bool closeWritten(std::FILE* stream) {
  bool written = std::fflush(stream) == 0 && syncToDisk(stream);
  const int reason = errno;
  if (std::fclose(stream) != 0 && written) return false;
  errno = reason;
  return written;
}

std::string programFolder() {
  const std::string self = platform::executablePath();
  const auto slash = self.find_last_of(platform::pathSeparators());
  return slash == std::string::npos ? std::string() : self.substr(0, slash + 1);
}

unsigned usableCores() {
#if defined(__linux__)
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) {
    return static_cast<unsigned>(CPU_COUNT(&set));
  }
#endif
  const unsigned cores = std::thread::hardware_concurrency();
  return cores > 0 ? cores : 1;
}

void showError(const std::string& text) {
#if defined(_WIN32)
  // A console shows wide text right whatever its code page and font; bytes it would take in its
  // code page, which not every console lets a program change.
  if (isConsole(STD_ERROR_HANDLE)) {
    const std::wstring wide = platform::toUtf16(text);
    DWORD written;
    WriteConsoleW(GetStdHandle(STD_ERROR_HANDLE), wide.data(), static_cast<DWORD>(wide.size()),
                  &written, nullptr);
    return;
  }
#endif
  std::fputs(text.c_str(), stderr);
}

}  // namespace gmvin::BatchPlatform
