#pragma once

#include "Clipboard.h"

namespace gmvin {

// The desktop's clipboard, through Qt.
class SystemClipboard : public Clipboard {
 public:
  void setText(const std::string& utf8) override;
};

}  // namespace gmvin
