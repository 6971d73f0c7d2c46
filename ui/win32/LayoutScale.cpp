#include "LayoutScale.h"

namespace gmvin {
namespace {

// a * b / c rounded to the nearest, halves away from zero.
int scaled(int a, int b, int c) {
  const long long product = static_cast<long long>(a) * b;
  const long long half = c / 2;
  return static_cast<int>(product >= 0 ? (product + half) / c : -((-product + half) / c));
}

}  // namespace

int LayoutScale::fontHeightFor(int pixelsPerInch) {
  if (pixelsPerInch <= 0) return kDesignedTextHeight;
  return scaled(kDesignedTextHeight, pixelsPerInch, kDesignedPixelsPerInch);
}

int LayoutScale::operator()(int designed) const {
  return scaled(designed, textHeight_, kDesignedTextHeight);
}

}  // namespace gmvin
