#include "HintStyle.h"

namespace gmvin {

int HintStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                         QStyleHintReturn* returnData) const {
  if (hint == SH_ToolTip_WakeUpDelay) return kWakeUpMs;
  return QProxyStyle::styleHint(hint, option, widget, returnData);
}

}  // namespace gmvin
