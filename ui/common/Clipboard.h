#pragma once

#include <string>

namespace gmvin {

// Where "ToClipBoard" puts its record.
class Clipboard {
 public:
  virtual ~Clipboard() = default;

  // Replaces the clipboard's content with `utf8` as plain text. Throws PlatformError when the
  // clipboard cannot be written; it then keeps what it held.
  virtual void setText(const std::string& utf8) = 0;
};

}  // namespace gmvin
