#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "VinWindow.h"

namespace gmvin::testing {

// A window that records every operation in order, as "operation name=text" lines, and keeps the
// current texts of fields and captions.
class FakeVinWindow : public VinWindow {
 public:
  explicit FakeVinWindow(std::string vin = {}) : vin(std::move(vin)) {}

  std::string vinText() const override {
    calls.push_back("vinText");
    return vin;
  }
  void focusVinField() override { calls.push_back("focusVinField"); }
  void setFieldText(std::string_view field, const std::string& text) override {
    calls.push_back("field " + std::string(field) + "=" + text);
    texts[std::string(field)] = text;
  }
  void setCaption(std::string_view caption, const std::string& text) override {
    calls.push_back("caption " + std::string(caption) + "=" + text);
    texts[std::string(caption)] = text;
  }
  void enableClipButton() override { calls.push_back("enableClipButton"); }
  void showMessage(const std::string& text) override { calls.push_back("message " + text); }

  std::string vin;
  mutable std::vector<std::string> calls;
  std::map<std::string, std::string> texts;
};

}  // namespace gmvin::testing
