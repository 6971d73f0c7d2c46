#pragma once

#include <string>
#include <string_view>

namespace gmvin {

// The six operations through which the VIN logic works on the window. Result fields and captions
// are named by their control names ("LabelCountry", "Label_45", ...); see ResultFields.h. All texts
// are UTF-8. Every call is made on the thread that owns the window.
class VinWindow {
 public:
  virtual ~VinWindow() = default;

  // The current text of the VIN field, unchanged.
  virtual std::string vinText() const = 0;

  // Moves the keyboard focus to the VIN field.
  virtual void focusVinField() = 0;

  // Sets the whole text of the result field `field`, passed unchanged.
  virtual void setFieldText(std::string_view field, const std::string& text) = 0;

  // Sets the caption of one of the variable caption labels "Label_45", "Label_6" or "Label_7".
  virtual void setCaption(std::string_view caption, const std::string& text) = 0;

  // Enables the "ToClipBoard" button; it stays enabled for the rest of the run.
  virtual void enableClipButton() = 0;

  // Shows `text` in the modal message box and returns once the user has closed it.
  virtual void showMessage(const std::string& text) = 0;
};

}  // namespace gmvin
