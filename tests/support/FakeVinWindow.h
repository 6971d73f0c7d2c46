#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "VinWindow.h"

namespace gmvin::testing {

// A window without a screen for tests, benchmarks and fuzzers: keeps the current texts of fields
// and captions, counts the messages shown and, unless told not to, records every operation in
// order as "operation name=text" lines.
class FakeVinWindow : public VinWindow {
 public:
  enum class Calls { kRecord, kIgnore };

  explicit FakeVinWindow(std::string vin = {}, Calls calls = Calls::kRecord)
      : vin(std::move(vin)), recording_(calls == Calls::kRecord) {}

  std::string vinText() const override {
    record("vinText");
    return vin;
  }
  void focusVinField() override { record("focusVinField"); }
  void setFieldText(std::string_view field, const std::string& text) override {
    if (recording_) record("field " + std::string(field) + "=" + text);
    texts[std::string(field)] = text;
  }
  void setCaption(std::string_view caption, const std::string& text) override {
    if (recording_) record("caption " + std::string(caption) + "=" + text);
    texts[std::string(caption)] = text;
  }
  void enableClipButton() override {
    clipEnabled = true;
    record("enableClipButton");
  }
  void showMessage(const std::string& text) override {
    ++messages;
    if (recording_) record("message " + text);
  }

  std::string vin;
  mutable std::vector<std::string> calls;
  std::map<std::string, std::string> texts;
  bool clipEnabled = false;
  int messages = 0;

 private:
  void record(std::string call) const {
    if (recording_) calls.push_back(std::move(call));
  }
  bool recording_;
};

}  // namespace gmvin::testing
