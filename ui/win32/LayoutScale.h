#pragma once

namespace gmvin {

// How the window's layout, designed at 96 pixels per inch with a 12-pixel window font, is scaled
// on a screen: the window font's height first follows the screen's resolution; when the font
// that the system then gives has another character height than 12 pixels, every position, size
// and font of the layout is scaled by that height over 12. At 96 pixels per inch nothing changes.
class LayoutScale {
 public:
  static constexpr int kDesignedPixelsPerInch = 96;
  static constexpr int kDesignedTextHeight = 12;

  // The window font's height to ask for on a screen of `pixelsPerInch`.
  static int fontHeightFor(int pixelsPerInch);

  // The scale for a window font whose character height on the screen is `textHeight`.
  explicit LayoutScale(int textHeight) : textHeight_(textHeight > 0 ? textHeight : 12) {}

  // A designed length (position, size or font height) on the screen, rounded to the nearest.
  int operator()(int designed) const;

  bool isIdentity() const { return textHeight_ == kDesignedTextHeight; }

 private:
  int textHeight_;
};

}  // namespace gmvin
