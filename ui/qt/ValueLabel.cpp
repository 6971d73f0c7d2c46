#include "ValueLabel.h"

#include <QFontMetrics>
#include <QHash>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace gmvin {
namespace {

// Characters that reach highest and lowest in Latin and Japanese text, one of them underlined
// as a mnemonic.
const QString& inkReference() {
  static const QString text = QStringLiteral("A&hdfgjpqy,()_[]{}|$@不明");
  return text;
}

constexpr int kFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic | Qt::TextSingleLine;

struct InkRows {
  int top;     // the highest device row with ink, counted from the line's top
  int bottom;  // the lowest
};

// The device rows that the reference text inks (pixels darker than mid-grey; faint antialiasing
// aside) when drawn as a value label draws its line, at the top of a surface of `ratio` device
// pixels per pixel: measured, since a font's metrics are not exact to the pixel. Once per font
// and ratio.
InkRows inkRowsOf(const QFont& font, qreal ratio) {
  static QHash<QString, InkRows> measured;
  const QString key = font.key() + QLatin1Char('@') + QString::number(ratio);
  if (const auto found = measured.constFind(key); found != measured.cend()) return *found;

  const QFontMetrics metrics(font);
  const int margin = metrics.height();  // room above the line for ink that reaches higher
  const QSize logical(metrics.horizontalAdvance(inkReference()) + 8, 3 * metrics.height());
  QImage image((QSizeF(logical) * ratio).toSize(), QImage::Format_RGB32);
  image.setDevicePixelRatio(ratio);
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QRectF(0, margin, logical.width(), metrics.height()), kFlags, inkReference());
  }
  const int origin = qRound(margin * ratio);
  InkRows rows{0, -1};
  bool any = false;
  for (int y = 0; y < image.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    const bool inked =
        std::any_of(line, line + image.width(), [](QRgb p) { return qGray(p) < 128; });
    if (!inked) continue;
    if (!any) rows.top = y - origin;
    rows.bottom = y - origin;
    any = true;
  }
  if (!any) rows = {0, qRound(metrics.height() * ratio) - 1};
  measured.insert(key, rows);
  return rows;
}

}  // namespace

qreal ValueLabel::lineTopFor(const QFont& font, int height, qreal ratio) {
  const InkRows ink = inkRowsOf(font, ratio);
  const int rows = qRound(height * ratio);  // the box in device rows
  // Centred; a line too high for the box loses its top row first (accents, not descenders).
  const int spare = rows - (ink.bottom - ink.top + 1);
  const int shift = (spare >= 0 ? spare / 2 : (spare - 1) / 2) - ink.top;
  return shift / ratio;  // a whole number of device rows
}

void ValueLabel::drawText(QPainter& painter, const QRect& box, const QFont& font,
                          const QString& text, const QColor& color) {
  const qreal ratio = painter.device() != nullptr ? painter.device()->devicePixelRatioF() : 1.0;
  const QFontMetrics metrics(font);
  const QRectF line(box.left(), box.top() + lineTopFor(font, box.height(), ratio), box.width(),
                    metrics.height());
  painter.save();
  painter.setFont(font);
  painter.setPen(color);
  painter.drawText(line, kFlags, text);
  painter.restore();
}

void ValueLabel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setClipRect(contentsRect());
  drawText(painter, contentsRect(), font(), text(), palette().color(foregroundRole()));
}

}  // namespace gmvin
