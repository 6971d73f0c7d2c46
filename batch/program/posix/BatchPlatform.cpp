// gmvin-batch on POSIX systems: descriptors, signals, mkstemp and rename.
#include "program/BatchPlatform.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <thread>
#if defined(__linux__)
#include <sched.h>
#endif

namespace gmvin::BatchPlatform {
namespace {

// A file, pipe or terminal by its descriptor.
class DescriptorInput : public ByteInput {
 public:
  DescriptorInput(int descriptor, bool owned) : descriptor_(descriptor), owned_(owned) {}
  ~DescriptorInput() override {
    if (owned_) ::close(descriptor_);
  }

  long read(char* buffer, std::size_t size) override {
    return static_cast<long>(::read(descriptor_, buffer, size));
  }

  bool isTerminal() const override { return ::isatty(descriptor_) == 1; }

 private:
  const int descriptor_;
  const bool owned_;
};

char pendingFile[4096];  // the file to remove on an interrupt, or empty

extern "C" void removePendingFile(int signal) {
  if (pendingFile[0] != '\0') ::unlink(pendingFile);
  ::raise(signal);  // the handler was reset: end as the signal ends the program
}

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
  return Messages::N_("Ctrl-D");
}

Messages::Language userLanguage() {
  return Messages::fromEnvironment(
      [](const char* name) -> const char* { return std::getenv(name); });
}

bool consoleIsItsOwn() {
  return false;
}

void waitForKey() {}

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

bool syncToDisk(std::FILE* stream) {
  return ::fsync(::fileno(stream)) == 0;
}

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
  std::fputs(text.c_str(), stderr);
}

}  // namespace gmvin::BatchPlatform
