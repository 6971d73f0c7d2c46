#pragma once

#include <array>
#include <string>
#include <string_view>

#include "VinWindow.h"

namespace gmvin {

// A window without a screen: keeps what the decoder writes into the fields and captions, so that
// a run without the window fills its records exactly as the window fills its fields.
class RecordWindow : public VinWindow {
 public:
  // Indices of the texts: the fifteen result fields in the order of the record's lines 2 to 16,
  // then the three variable captions.
  static constexpr std::size_t kFields = 15;
  static constexpr std::size_t kCaption45 = 15, kCaption6 = 16, kCaption7 = 17;

  // The index of a field or variable caption by its control name; kTexts when it is neither.
  static std::size_t indexOf(std::string_view name);
  static constexpr std::size_t kTexts = 18;

  std::string vinText() const override { return vin; }
  void focusVinField() override {}
  void setFieldText(std::string_view field, const std::string& text) override;
  void setCaption(std::string_view caption, const std::string& text) override;
  void enableClipButton() override {}
  void showMessage(const std::string&) override {}

  // Sets the text of a field or variable caption by name, as setFieldText() does.
  void setText(std::string_view name, std::string_view text);

  // The text of a control by name, as the record reads it back ("EditVIN" is the VIN).
  std::string textOf(std::string_view name) const;

  std::string vin;
  std::array<std::string, kTexts> texts;
};

}  // namespace gmvin
