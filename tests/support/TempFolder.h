#pragma once

#include <cstdlib>
#include <filesystem>
#if defined(_WIN32)
#include <random>
#endif
#include <string>

namespace gmvin::testing {

// A fresh folder under the system's temporary folder, removed with everything in it at the end.
class TempFolder {
 public:
  TempFolder() {
#if defined(_WIN32)
    // No mkdtemp on Windows: try random names until one is new.
    std::random_device random;
    for (;;) {
      const auto candidate = std::filesystem::temp_directory_path() /
                             ("gmvin-test-" + std::to_string(random()) + std::to_string(random()));
      if (std::filesystem::create_directory(candidate)) {
        root_ = candidate.string();
        break;
      }
    }
#else
    std::string pattern = (std::filesystem::temp_directory_path() / "gmvin-test-XXXXXX").string();
    root_ = ::mkdtemp(pattern.data());
#endif
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  std::string path(const std::string& name = {}) const {
    return name.empty() ? root_ : root_ + "/" + name;
  }

 private:
  std::string root_;
};

}  // namespace gmvin::testing
