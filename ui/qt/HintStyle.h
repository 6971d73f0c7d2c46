#pragma once

#include <QProxyStyle>

namespace gmvin {

// The application's style with the hint timing of the window: a hint shows after the mouse has
// rested 500 ms on its button.
class HintStyle : public QProxyStyle {
 public:
  using QProxyStyle::QProxyStyle;
  int styleHint(StyleHint hint, const QStyleOption* option = nullptr,
                const QWidget* widget = nullptr,
                QStyleHintReturn* returnData = nullptr) const override;
};

}  // namespace gmvin
