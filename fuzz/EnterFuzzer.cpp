// The whole Enter sequence on a fake window: the first byte of the input says how many of the
// following bytes (0 to 20) are the VIN; the rest is written as the table file beside a fake
// executable, which the sequence then finds, reads, decodes against and releases.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "EnterSequence.h"
#include "FakeVinWindow.h"
#include "VinCheck.h"

namespace {

const std::string& folder() {
  static const std::string path = [] {
    // Memory-backed where there is such a folder: the table is written for every input.
    std::string pattern =
        ::access("/dev/shm", W_OK) == 0 ? "/dev/shm/gmvin-fuzz-XXXXXX" : "/tmp/gmvin-fuzz-XXXXXX";
    const char* made = ::mkdtemp(pattern.data());
    if (made == nullptr) std::abort();
    return std::string(made);
  }();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t vinLength = std::min<std::size_t>(data[0] % 21, size - 1);
  gmvin::testing::FakeVinWindow window({}, gmvin::testing::FakeVinWindow::Calls::kIgnore);
  window.vin.assign(reinterpret_cast<const char*>(data) + 1, vinLength);
  const std::string table = folder() + "/gmvin.ini";
  if (std::FILE* f = std::fopen(table.c_str(), "wb")) {
    std::fwrite(data + 1 + vinLength, 1, size - 1 - vinLength, f);
    std::fclose(f);
  }
  (void)gmvin::VinCheck::passes(window.vin);
  gmvin::EnterSequence([] { return folder() + "/gmvin"; }).run(window);
  return 0;
}
