#pragma once

#include <QLabel>

namespace gmvin {

// A one-line or multi-line label that draws "&" as a mnemonic marker whether or not it has a
// buddy: "R&D" draws RD with the D underlined, "&&" draws one "&". Text that does not fit is cut
// at the box's edge, with no ellipsis. text() keeps the "&" as set.
class MnemonicLabel : public QLabel {
  Q_OBJECT

 public:
  explicit MnemonicLabel(QWidget* parent = nullptr);

  // The size the current text needs when drawn (the "&" markers take no room).
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace gmvin
