#include "ValueLabel.h"

#include <QFontMetrics>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <algorithm>

namespace gmvin {
namespace {

// Characters that reach highest and lowest in Latin and Japanese text, one of them underlined
// as a mnemonic.
const QString& inkReference() {
  static const QString text = QStringLiteral("A&hdfgjpqy,()_[]{}|$@不明");
  return text;
}

struct InkRows {
  int top;     // the highest row with ink, counted from the baseline (negative: above it)
  int bottom;  // the lowest
};

// The rows the reference text inks in `font` (pixels darker than mid-grey; faint antialiasing
// aside), as the painter
// draws them (the font's own metrics are not exact to the pixel). Measured once per font.
InkRows inkRowsOf(const QFont& font) {
  static QHash<QString, InkRows> measured;
  const QString key = font.key();
  if (const auto found = measured.constFind(key); found != measured.cend()) return *found;

  const QFontMetrics metrics(font);
  const int height = 3 * metrics.height();
  const int baseline = metrics.height() + metrics.ascent();
  QImage image(metrics.horizontalAdvance(inkReference()) + 8, height, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QRect(0, baseline - metrics.ascent(), image.width(), metrics.height()),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic, inkReference());
  }
  InkRows rows{0, -1};
  bool any = false;
  for (int y = 0; y < height; ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    const bool inked =
        std::any_of(line, line + image.width(), [](QRgb p) { return qGray(p) < 128; });
    if (!inked) continue;
    if (!any) rows.top = y - baseline;
    rows.bottom = y - baseline;
    any = true;
  }
  if (!any) rows = {-metrics.ascent(), metrics.descent() - 1};
  measured.insert(key, rows);
  return rows;
}

}  // namespace

int ValueLabel::baselineFor(const QFont& font, int height) {
  const InkRows ink = inkRowsOf(font);
  // Centred; a line too high for the box loses its top row first (accents, not descenders).
  const int spare = height - (ink.bottom - ink.top + 1);
  return (spare >= 0 ? spare / 2 : (spare - 1) / 2) - ink.top;
}

void ValueLabel::drawText(QPainter& painter, const QRect& box, const QFont& font,
                          const QString& text, const QColor& color) {
  const QFontMetrics metrics(font);
  const int baseline = box.top() + baselineFor(font, box.height());
  // A line box whose ascent ends on the baseline, so the text sits where baselineFor puts it.
  const QRect line(box.left(), baseline - metrics.ascent(), box.width(), metrics.height());
  painter.save();
  painter.setFont(font);
  painter.setPen(color);
  painter.drawText(line, Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic | Qt::TextSingleLine,
                   text);
  painter.restore();
}

void ValueLabel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setClipRect(contentsRect());
  drawText(painter, contentsRect(), font(), text(), palette().color(foregroundRole()));
}

}  // namespace gmvin
