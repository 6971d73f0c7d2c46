// Feeds arbitrary bytes to the table reader as a whole file, then makes every lookup that the
// decoder makes for a car and a truck VIN, and a few more with keys taken from the input; then
// the same decodes telling where each text came from (DecodeTrail), and the table's check.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "DecodeTable.h"
#include "DecodeTrail.h"
#include "FakeVinWindow.h"
#include "PositionDecoder.h"
#include "TableCheck.h"
#include "TableLines.h"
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
  const gmvin::TableLines lines(bytes);
  std::size_t physicalLines = 1;
  for (char c : bytes)
    physicalLines += c == '\n' || c == '\r';
  for (const char* vin : {"2G1FP32K0V2139565", "1GCEC14W6TZ228585"}) {
    gmvin::DecodeTrail::fill(
        *gmvin::Vin::from(vin), table, lines, window,
        [&](std::string_view, std::vector<gmvin::DecodeTrail::Answer>&& answers) {
          for (const gmvin::DecodeTrail::Answer& a : answers) {
            if (a.line == 0 || a.line > physicalLines) __builtin_trap();
          }
        });
  }
  gmvin::TableCheck::check(bytes, [&](const gmvin::TableCheck::Finding& f) {
    if (f.line == 0 || f.line > physicalLines) __builtin_trap();  // a finding names a line there is
  });
  return 0;
}
