// gmvin-batch on Windows: wide arguments and paths, the console, MoveFileEx.
#include "program/BatchPlatform.h"

#include <conio.h>
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "platform/WideText.h"
#include "platform/WindowsError.h"

namespace gmvin::BatchPlatform {
namespace {

// A file or pipe by its descriptor.
class DescriptorInput : public ByteInput {
 public:
  DescriptorInput(int descriptor, bool owned) : descriptor_(descriptor), owned_(owned) {}
  ~DescriptorInput() override {
    if (owned_) _close(descriptor_);
  }

  long read(char* buffer, std::size_t size) override {
    return _read(descriptor_, buffer, static_cast<unsigned>(std::min<std::size_t>(size, 1 << 30)));
  }

  bool isTerminal() const override { return _isatty(descriptor_) != 0; }

 private:
  const int descriptor_;
  const bool owned_;
};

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
  return Messages::N_("Ctrl+Z and Enter");
}

Messages::Language userLanguage() {
  // The display language the user chose in Windows' settings, as Windows' own programs speak.
  return PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_JAPANESE ? Messages::Language::kJapanese
                                                                    : Messages::Language::kEnglish;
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

bool syncToDisk(std::FILE* stream) {
  return _commit(_fileno(stream)) == 0;
}

bool replaceFile(const std::string& from, const std::string& to) {
  if (MoveFileExW(platform::toUtf16(from).c_str(), platform::toUtf16(to).c_str(),
                  MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    return true;
  }
  const int reason = platform::errnoOf(GetLastError());
  errno = reason != 0 ? reason : EIO;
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

unsigned usableCores() {
  const unsigned cores = std::thread::hardware_concurrency();
  return cores > 0 ? cores : 1;
}

void showError(const std::string& text) {
  // A console shows wide text right whatever its code page and font; bytes it would take in its
  // code page, which not every console lets a program change.
  if (isConsole(STD_ERROR_HANDLE)) {
    const std::wstring wide = platform::toUtf16(text);
    DWORD written;
    WriteConsoleW(GetStdHandle(STD_ERROR_HANDLE), wide.data(), static_cast<DWORD>(wide.size()),
                  &written, nullptr);
    return;
  }
  std::fputs(text.c_str(), stderr);
}

}  // namespace gmvin::BatchPlatform
