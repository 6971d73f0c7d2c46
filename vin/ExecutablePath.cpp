#include "ExecutablePath.h"

#if defined(_WIN32)
#include <windows.h>
#elif defined(__APPLE__)
#include <mach-o/dyld.h>
#include <stdlib.h>

#include <climits>
#else
#include <unistd.h>
#endif

#include <vector>

namespace gmvin::ExecutablePath {

std::string current() {
#if defined(_WIN32)
  std::vector<wchar_t> wide(MAX_PATH);
  DWORD length;
  while ((length = GetModuleFileNameW(nullptr, wide.data(), static_cast<DWORD>(wide.size()))) ==
             wide.size() &&
         wide.size() < 32768) {
    wide.resize(wide.size() * 2);
  }
  if (length == 0) return {};
  const int size = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(length), nullptr,
                                       0, nullptr, nullptr);
  std::string path(size > 0 ? size : 0, '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(length), path.data(), size, nullptr,
                      nullptr);
  return path;
#elif defined(__APPLE__)
  std::uint32_t size = 0;
  _NSGetExecutablePath(nullptr, &size);
  std::vector<char> raw(size + 1);
  if (_NSGetExecutablePath(raw.data(), &size) != 0) return {};
  char resolved[PATH_MAX];
  return realpath(raw.data(), resolved) != nullptr ? std::string(resolved)
                                                   : std::string(raw.data());
#else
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
#endif
}

}  // namespace gmvin::ExecutablePath
