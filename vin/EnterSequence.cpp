#include "EnterSequence.h"

#include "ExecutablePath.h"
#include "PositionDecoder.h"
#include "VinCheck.h"
#include "VinWindow.h"

namespace gmvin {

EnterSequence::EnterSequence(PathSource executablePath)
    : executablePath_(executablePath ? std::move(executablePath) : &ExecutablePath::current) {}

void EnterSequence::run(VinWindow& window) const {
  const std::string vin = window.vinText();
  if (vin.empty()) {
    window.focusVinField();
    return;
  }
  if (!VinCheck::check(vin, window)) return;
  PositionDecoder::decode(vin, executablePath_(), window);
}

}  // namespace gmvin
