#include "PositionDecoder.h"

#include "DecodeTable.h"
#include "ResultFields.h"
#include "VinWindow.h"

namespace gmvin {
namespace {

// The sections of the positions whose sections differ between the two systems.
struct SystemSections {
  std::string_view vinSystemKey;
  std::string_view caption45, caption6, caption7;
  std::string_view section6, section7;
  std::string_view engine[5];  // feeding Label_8_1C, 8_2C, 8_3C, 8_4C, 8_6C
};

constexpr SystemSections kCar = {
    "1",
    fields::kCar45,
    fields::kCar6,
    fields::kCar7,
    "6",
    "7",
    {"8_1", "8_2", "8_3", "8_4", "8_6"},
};
constexpr SystemSections kTruck = {
    "2",
    fields::kTruck45,
    fields::kTruck6,
    fields::kTruck7,
    "6B",
    "7B",
    {"8B_1", "8B_2", "8B_3", "8B_4", "8B_6"},
};
constexpr std::string_view kEngineFields[5] = {fields::k8_1, fields::k8_2, fields::k8_3,
                                               fields::k8_4, fields::k8_6};

}  // namespace

PositionDecoder::System PositionDecoder::systemOf(std::string_view vin) {
  return vin[2] >= '1' && vin[2] <= '8' ? System::kCar : System::kTruck;
}

void PositionDecoder::decode(std::string_view vin, const std::string& executablePath,
                             VinWindow& window) {
  window.enableClipButton();
  const std::string path = DecodeTable::pathFor(executablePath);
  if (!DecodeTable::exists(path)) {
    window.showMessage(std::string(kNoTableMessage));
    return;
  }
  DecodeTable table(path);
  fill(vin, table, window);
  table.release();
}

void PositionDecoder::fill(std::string_view vin, const TableLookup& table, VinWindow& window) {
  const auto at = [vin](int position) { return vin.substr(position - 1, 1); };

  window.setFieldText(fields::kCountry, table.lookup("1", at(1)));
  window.setFieldText(fields::kManufacturer, table.lookup("2", at(2)));
  window.setFieldText(fields::kMake, table.lookup("3", at(3)));

  const bool car = systemOf(vin) == System::kCar;
  const SystemSections& s = car ? kCar : kTruck;
  window.setFieldText(fields::kVinSystem, table.lookup("VIN_SYSTEM", s.vinSystemKey));

  window.setCaption(fields::kCaption45, std::string(s.caption45));
  if (car) {
    window.setFieldText(fields::k45, table.lookup("45", vin.substr(3, 2)));
  } else {
    window.setFieldText(fields::k45, table.lookup("4_1", at(4)) + "\n" +
                                         table.lookup("4_2", at(4)) + "\n" +
                                         table.lookup("5", at(5)));
  }
  window.setCaption(fields::kCaption6, std::string(s.caption6));
  window.setFieldText(fields::k6, table.lookup(s.section6, at(6)));
  window.setCaption(fields::kCaption7, std::string(s.caption7));
  window.setFieldText(fields::k7, table.lookup(s.section7, at(7)));
  for (int i = 0; i < 5; ++i) {
    window.setFieldText(kEngineFields[i], table.lookup(s.engine[i], at(8)));
  }

  window.setFieldText(fields::k10, table.lookup("10", at(10)));
  window.setFieldText(fields::k11, table.lookup("11", at(11)));
  window.setFieldText(fields::k12, std::string(vin.substr(11, 6)));
}

}  // namespace gmvin
