#include "common/RecordWindow.h"

#include "ResultFields.h"

namespace gmvin {

std::size_t RecordWindow::indexOf(std::string_view name) {
  for (std::size_t i = 1; i < fields::kRecordLines.size(); ++i) {
    if (fields::kRecordLines[i].field == name) return i - 1;
  }
  if (name == fields::kCaption45) return kCaption45;
  if (name == fields::kCaption6) return kCaption6;
  if (name == fields::kCaption7) return kCaption7;
  return kTexts;
}

void RecordWindow::setFieldText(std::string_view field, const std::string& text) {
  setText(field, text);
}

void RecordWindow::setText(std::string_view name, std::string_view text) {
  const std::size_t i = indexOf(name);
  if (i < kTexts) texts[i].assign(text);  // into the storage the text has
}

void RecordWindow::setCaption(std::string_view caption, const std::string& text) {
  setFieldText(caption, text);
}

std::string RecordWindow::textOf(std::string_view name) const {
  if (name == "EditVIN") return vin;
  const std::size_t i = indexOf(name);
  if (i < kTexts) return texts[i];
  for (const fields::RecordLine& line : fields::kRecordLines) {
    if (line.captionLabel == name) return std::string(line.initialCaption);
  }
  return {};
}

}  // namespace gmvin
