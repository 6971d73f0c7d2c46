// The window's layout table, generated from MainForm.ui, against what the VIN logic and the
// batch decoder take for the same window.
#include "FormLayout.h"

#include <gtest/gtest.h>

#include <string>

#include "ResultFields.h"
#include "WindowTexts.h"

namespace gmvin::form {
namespace {

// Every line of the record names a caption label and a field of the window, and a caption's
// text at start is the one the record and gmvin-batch use before any decode.
TEST(FormLayoutTest, RecordLinesNameTheWindowsControlsAndTheirStartCaptions) {
  for (const fields::RecordLine& line : fields::kRecordLines) {
    const Component* caption = find(line.captionLabel);
    ASSERT_NE(caption, nullptr) << line.captionLabel;
    EXPECT_EQ(caption->kind, Kind::kLabel) << line.captionLabel;
    EXPECT_EQ(caption->text, line.initialCaption) << line.captionLabel;
    const Component* field = find(line.field);
    ASSERT_NE(field, nullptr) << line.field;
    EXPECT_TRUE(field->kind == Kind::kValueLabel || field->kind == Kind::kMemo ||
                field->kind == Kind::kEdit)
        << line.field;
  }
}

// A value label is one line of the window font in a box as high as that font's characters,
// inside a frame; the hints are the two buttons'.
TEST(FormLayoutTest, ValueLabelsAndHints) {
  int valueLabels = 0;
  for (const Component& c : kComponents) {
    if (c.kind == Kind::kValueLabel) {
      ++valueLabels;
      EXPECT_EQ(c.box.height, kWindow.pixelSize) << c.name;
      EXPECT_EQ(c.fontFamily, kWindow.fontFamily) << c.name;
    }
    if (!c.hint.empty()) {
      EXPECT_TRUE(c.name == "Button2" || c.name == "ButClip") << c.name;
    }
  }
  EXPECT_EQ(valueLabels, 11);
  EXPECT_EQ(find("Button2")->hint, "ここ押すと、Zubのカマロ君のVINが入力されます(^_^;");
  EXPECT_EQ(find("ButClip")->hint, "VIN内容をクリップボードにコピーします");
  EXPECT_FALSE(find("ButClip")->enabled);
  EXPECT_TRUE(find("ButInput")->defaultButton);
  EXPECT_EQ(find("EditVIN")->maxLength, 17);
  EXPECT_EQ(std::string(kSampleVin).size(), 17u);
}

}  // namespace
}  // namespace gmvin::form
