#pragma once

#include "MnemonicLabel.h"

namespace gmvin {

// A one-line result field of fixed size in the window font: "&" is a mnemonic marker as in every
// label, and the text is cut off where the box ends to the right. Vertically the text is placed
// so that its whole ink, descenders and the mnemonic underline included, lies in the box: a box
// as high as the font's character height (12 pixels for 12-pixel text) shows every line whole.
class ValueLabel : public MnemonicLabel {
  Q_OBJECT

 public:
  using MnemonicLabel::MnemonicLabel;

  // Where the top of the line box goes for one line of text in `font` in a box `height` pixels
  // high, counted from the box's top, on a surface of `ratio` device pixels per pixel: the ink of
  // the tallest and deepest characters (and the underline) is centred, to the device pixel.
  static qreal lineTopFor(const QFont& font, int height, qreal ratio);

  // Draws `text` (mnemonics shown) in `box` as a value label does, without clipping, at the
  // painter's device's pixel ratio: a test can see what the box would cut.
  static void drawText(QPainter& painter, const QRect& box, const QFont& font, const QString& text,
                       const QColor& color);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace gmvin
