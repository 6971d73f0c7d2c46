#include "MnemonicLabel.h"

#include <QPainter>
#include <QStyle>

namespace gmvin {

MnemonicLabel::MnemonicLabel(QWidget* parent) : QLabel(parent) {
  setTextFormat(Qt::PlainText);
}

QSize MnemonicLabel::sizeHint() const {
  const QSize text = fontMetrics().size(Qt::TextShowMnemonic, this->text());
  const QMargins m = contentsMargins();
  return text.grownBy(m);
}

QSize MnemonicLabel::minimumSizeHint() const {
  return sizeHint();
}

void MnemonicLabel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setClipRect(contentsRect());
  style()->drawItemText(&painter, contentsRect(), int(alignment()) | Qt::TextShowMnemonic,
                        palette(), isEnabled(), text(), foregroundRole());
}

}  // namespace gmvin
