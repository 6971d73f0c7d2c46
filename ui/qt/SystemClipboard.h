#pragma once

#include "Clipboard.h"

namespace gmvin {

// The desktop's clipboard, through Qt.
class SystemClipboard : public Clipboard {
 public:
  // The text of the error raised when the clipboard cannot be opened.
  static constexpr const char* kCannotOpen = "クリップボードを開くことができません";

  void setText(const std::string& utf8) override;
};

}  // namespace gmvin
