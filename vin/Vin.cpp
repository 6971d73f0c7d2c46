#include "Vin.h"

#include <algorithm>

namespace gmvin {

std::optional<Vin> Vin::from(std::string_view text) {
  if (text.size() != kLength) return std::nullopt;
  Vin vin;
  std::copy(text.begin(), text.end(), vin.bytes_.begin());
  return vin;
}

}  // namespace gmvin
