#include "PositionDecoder.h"

#include "DecodeTable.h"
#include "KeyContext.h"
#include "ResultFields.h"
#include "TableLookup.h"
#include "VinWindow.h"

namespace gmvin::PositionDecoder {
namespace {

using Keys = Section::Keys;
using Systems = Section::Systems;

constexpr Section kCountry{"1", Keys::kPositions, Systems::kBoth, 1, 1};
constexpr Section kManufacturer{"2", Keys::kPositions, Systems::kBoth, 2, 1};
constexpr Section kMake{"3", Keys::kPositions, Systems::kBoth, 3, 1};
constexpr Section kVinSystem{"VIN_SYSTEM", Keys::kSystem, Systems::kBoth};
constexpr Section kCarLine{"45", Keys::kPositions, Systems::kCar, 4, 2};
constexpr Section kGvwr{"4_1", Keys::kPositions, Systems::kTruck, 4, 1};
constexpr Section kBrakes{"4_2", Keys::kPositions, Systems::kTruck, 4, 1};
constexpr Section kChassis{"5", Keys::kPositions, Systems::kTruck, 5, 1};
constexpr Section kModelYear{KeyContext::kModelYearSection, Keys::kPositions, Systems::kBoth, 10,
                             1};
constexpr Section kPlant{"11", Keys::kPositions, Systems::kBoth, 11, 1};

// The sections of the positions whose sections differ between the two systems.
struct SystemSections {
  std::string_view vinSystemKey;
  std::string_view caption45, caption6, caption7;
  Section section6, section7;
  Section engine[5];  // feeding Label_8_1C, 8_2C, 8_3C, 8_4C, 8_6C
};

constexpr Section car8(std::string_view name) {
  return {name, Keys::kPositions, Systems::kCar, 8, 1};
}
constexpr Section truck8(std::string_view name) {
  return {name, Keys::kPositions, Systems::kTruck, 8, 1};
}

constexpr SystemSections kCar = {
    "1",
    fields::kCar45,
    fields::kCar6,
    fields::kCar7,
    // GM's cars before 1987 carry their body style number in positions 6 and 7 together.
    {"6", Keys::kPositions, Systems::kCar, 6, 2, 1},
    {"7", Keys::kPositions, Systems::kCar, 7, 1},
    {car8("8_1"), car8("8_2"), car8("8_3"), car8("8_4"), car8("8_6")},
};
constexpr SystemSections kTruck = {
    "2",
    fields::kTruck45,
    fields::kTruck6,
    fields::kTruck7,
    {"6B", Keys::kPositions, Systems::kTruck, 6, 1},
    {"7B", Keys::kPositions, Systems::kTruck, 7, 1},
    {truck8("8B_1"), truck8("8B_2"), truck8("8B_3"), truck8("8B_4"), truck8("8B_6")},
};
constexpr std::string_view kEngineFields[5] = {fields::k8_1, fields::k8_2, fields::k8_3,
                                               fields::k8_4, fields::k8_6};

constexpr Section kSections[] = {
    kCountry,         kManufacturer,    kMake,
    kVinSystem,       kCarLine,         kGvwr,
    kBrakes,          kChassis,         kCar.section6,
    kCar.section7,    kCar.engine[0],   kCar.engine[1],
    kCar.engine[2],   kCar.engine[3],   kCar.engine[4],
    kTruck.section6,  kTruck.section7,  kTruck.engine[0],
    kTruck.engine[1], kTruck.engine[2], kTruck.engine[3],
    kTruck.engine[4], kModelYear,       kPlant,
};

}  // namespace

std::span<const Section> sections() {
  return kSections;
}

System systemOf(const Vin& vin) {
  const char c = vin.at(3);
  return c >= '1' && c <= '8' ? System::kCar : System::kTruck;
}

void decode(const Vin& vin, const std::string& executablePath, VinWindow& window) {
  window.enableClipButton();
  const std::string path = DecodeTable::pathFor(executablePath);
  if (!DecodeTable::exists(path)) {
    window.showMessage(std::string(kNoTableMessage));
    return;
  }
  DecodeTable table(path);
  fill(vin, table, window);
}

namespace {

// The window takes its texts as strings.
struct WindowSink final : FieldSink {
  explicit WindowSink(VinWindow& window) : window(window) {}
  void field(std::string_view name, std::string_view text) override {
    window.setFieldText(name, std::string(text));
  }
  void caption(std::string_view name, std::string_view text) override {
    window.setCaption(name, std::string(text));
  }
  VinWindow& window;
};

// fill() with the context of the VIN made beforehand.
void fillWith(const Vin& vin, const KeyContext& context, const TableLookup& table,
              FieldSink& sink) {
  const bool car = systemOf(vin) == System::kCar;
  // Each text is taken by the sink before the next lookup, which may reuse `scratch`.
  std::string scratch;
  const auto look = [&](const Section& section) {
    std::optional<std::string_view> value = context.findText(
        table, section.name, vin.positions(section.position, section.count), scratch);
    if (!value && section.shorterCount > 0) {
      value = context.findText(table, section.name,
                               vin.positions(section.position, section.shorterCount), scratch);
    }
    return value ? *value : TableLookup::kUnknown;
  };

  sink.field(fields::kCountry, look(kCountry));
  sink.field(fields::kManufacturer, look(kManufacturer));
  sink.field(fields::kMake, look(kMake));

  const SystemSections& s = car ? kCar : kTruck;
  sink.field(fields::kVinSystem, table.lookup(kVinSystem.name, s.vinSystemKey));

  sink.caption(fields::kCaption45, s.caption45);
  if (car) {
    sink.field(fields::k45, look(kCarLine));
  } else {
    // One lookup after the other, in the order of the field's lines.
    std::string lines(look(kGvwr));
    lines += '\n';
    lines += look(kBrakes);
    lines += '\n';
    lines += look(kChassis);
    sink.field(fields::k45, lines);
  }
  sink.caption(fields::kCaption6, s.caption6);
  sink.field(fields::k6, look(s.section6));
  sink.caption(fields::kCaption7, s.caption7);
  sink.field(fields::k7, look(s.section7));
  for (int i = 0; i < 5; ++i) {
    sink.field(kEngineFields[i], look(s.engine[i]));
  }

  sink.field(fields::k10, look(kModelYear));
  sink.field(fields::k11, look(kPlant));
  sink.field(fields::k12, vin.positions(12, 6));
}

}  // namespace

void fill(const Vin& vin, const TableLookup& table, VinWindow& window) {
  WindowSink sink(window);
  fillWith(vin, KeyContext(vin, table), table, sink);
}

void fill(const Vin& vin, const TableLookup& table, FieldSink& sink) {
  fillWith(vin, KeyContext(vin, table), table, sink);
}

void fill(const Vin& vin, const KeyContext& context, const TableLookup& table, VinWindow& window) {
  WindowSink sink(window);
  fillWith(vin, context, table, sink);
}

}  // namespace gmvin::PositionDecoder
