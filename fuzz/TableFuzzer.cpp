// Feeds arbitrary bytes to the table reader as a whole file, then makes every lookup that the
// decoder makes for a car and a truck VIN, and a few more with keys taken from the input.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "DecodeTable.h"
#include "FakeVinWindow.h"
#include "PositionDecoder.h"
#include "Vin.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const gmvin::DecodeTable table = gmvin::DecodeTable::fromBytes(bytes);
  gmvin::testing::FakeVinWindow window({}, gmvin::testing::FakeVinWindow::Calls::kIgnore);
  for (const char* vin : {"2G1FP32K0V2139565", "1GCEC14W6TZ228585"}) {
    gmvin::PositionDecoder::fill(*gmvin::Vin::from(vin), table, window);
  }
  // Section and key names from the input itself, so that present entries are found too.
  if (size >= 4) {
    const std::string_view section = bytes.substr(0, 2), key = bytes.substr(2, 2);
    const std::string value = table.lookup(section, key);
    if (value.size() > gmvin::DecodeTable::kMaxValueBytes &&
        value != gmvin::DecodeTable::kUnknown) {
      __builtin_trap();  // a value is never longer than the limit
    }
  }
  return 0;
}
