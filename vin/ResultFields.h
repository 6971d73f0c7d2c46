#pragma once

#include <array>
#include <string_view>

// Names of the window's result fields and caption labels, and the caption texts that the VIN
// logic writes or that a record of the decode repeats. Names are the window's control names.
namespace gmvin::fields {

inline constexpr std::string_view kVinSystem = "LabelVinSystem";
inline constexpr std::string_view kCountry = "LabelCountry";
inline constexpr std::string_view kManufacturer = "LabelMANUFACTUER";
inline constexpr std::string_view kMake = "LabelMAKE";
inline constexpr std::string_view k45 = "Label_45C";
inline constexpr std::string_view k6 = "Label_6C";
inline constexpr std::string_view k7 = "Label_7C";
inline constexpr std::string_view k8_1 = "Label_8_1C";
inline constexpr std::string_view k8_2 = "Label_8_2C";
inline constexpr std::string_view k8_3 = "Label_8_3C";
inline constexpr std::string_view k8_4 = "Label_8_4C";
inline constexpr std::string_view k8_6 = "Label_8_6C";
inline constexpr std::string_view k10 = "Label_10C";
inline constexpr std::string_view k11 = "Label_11C";
inline constexpr std::string_view k12 = "Label_12C";

// The three caption labels that change with the VIN system.
inline constexpr std::string_view kCaption45 = "Label_45";
inline constexpr std::string_view kCaption6 = "Label_6";
inline constexpr std::string_view kCaption7 = "Label_7";

// Captions of the passenger-car system (1) and the truck system (2).
inline constexpr std::string_view kCar45 = "CAR LINE/SERIES:";
inline constexpr std::string_view kCar6 = "BODY(GM) STYLE:";
inline constexpr std::string_view kCar7 = "RESTRAINT SYSTEM:";
inline constexpr std::string_view kTruck45 =
    "GVWR RANGE ON lbs.:\nBRAKE SYSTEM:\nLINE and CHASSIS:";
inline constexpr std::string_view kTruck6 = "SERIES:";
inline constexpr std::string_view kTruck7 = "BODY TYPE:";

// The caption of "Label_6" before the first decode (no colon).
inline constexpr std::string_view kInitial6 = "BODY(GM) STYLE";

// One line of the sixteen-line record: the caption label and the field beside it.
struct RecordLine {
  std::string_view captionLabel;
  std::string_view field;
  std::string_view initialCaption;  // the caption when the window opens
};

// The record's lines in order; the first is the VIN field itself, the engine lines follow the
// window's reading order (cylinders before displacement).
inline constexpr std::array<RecordLine, 16> kRecordLines = {{
    {"LabelVin", "EditVIN", "VIN(17digit):"},
    {"LabelTVinSystem", kVinSystem, "VIN SYSTEM:"},
    {"LabelTCountry", kCountry, "COUNTRY:"},
    {"LabelTMANUFACTUER", kManufacturer, "MANUFACTUER:"},
    {"LabelTMake", kMake, "MAKE:"},
    {kCaption45, k45, kCar45},
    {kCaption6, k6, kInitial6},
    {kCaption7, k7, kCar7},
    {"Label_8_1", k8_1, "RPO CODE:"},
    {"Label_8_3", k8_3, "NO. OF CYLINDERS:"},
    {"Label_8_2", k8_2, "ENGINE DISPLACEMENT LITERS:"},
    {"Label_8_4", k8_4, "FUEL SYSTEM:"},
    {"Label_8_6", k8_6, "PRODUCT IN:"},
    {"Label_10", k10, "MODEL YEAR:"},
    {"Label_11", k11, "ASSEMBLY PLANT:"},
    {"Label_12", k12, "SEQUENTIAL NO.:"},
}};

}  // namespace gmvin::fields
