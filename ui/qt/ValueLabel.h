#pragma once

#include "MnemonicLabel.h"

namespace gmvin {

// A one-line result field of fixed size in the window font: the text is cut off where the box
// ends, and "&" is a mnemonic marker as in every label.
class ValueLabel : public MnemonicLabel {
  Q_OBJECT

 public:
  using MnemonicLabel::MnemonicLabel;
};

}  // namespace gmvin
