#pragma once

#include <QString>

class QWidget;

// The faces this front end draws the layout's fonts with. The layout names Windows fonts
// ("ＭＳ Ｐゴシック", "Modern", "Arial"); this is the one place that says which Linux face stands
// for each.
namespace gmvin::FontFaces {

// The face drawn for the layout's font `family`; a family the map does not know stays as it is.
QString faceFor(const QString& family);

// Gives `root` and every widget below it the face for its layout font and the pixel size its
// layout sets (the "fontPixelSize" property, since a Designer file can hold only point sizes).
void apply(QWidget* root);

}  // namespace gmvin::FontFaces
