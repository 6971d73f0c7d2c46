#include "FontFaces.h"

#include <QVariant>
#include <QWidget>

namespace gmvin::FontFaces {

QString faceFor(const QString& family) {
  // A proportional gothic face with the Japanese glyphs, as the window font is.
  if (family == QStringLiteral("ＭＳ Ｐゴシック")) return QStringLiteral("IPAPGothic");
  // "Modern" is a narrow face; the narrow Liberation face fits the captions at their sizes.
  if (family == QStringLiteral("Modern")) return QStringLiteral("Liberation Sans Narrow");
  // Metric-compatible with Arial.
  if (family == QStringLiteral("Arial")) return QStringLiteral("Liberation Sans");
  return family;
}

void apply(QWidget* root) {
  QList<QWidget*> widgets = root->findChildren<QWidget*>();
  widgets.prepend(root);  // the window first: the others inherit its font
  for (QWidget* w : widgets) {
    QFont font = w->font();
    font.setFamily(faceFor(font.family()));
    const QVariant px = w->property("fontPixelSize");
    if (px.isValid()) font.setPixelSize(px.toInt());
    w->setFont(font);
  }
}

}  // namespace gmvin::FontFaces
