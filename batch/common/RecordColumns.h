#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "common/RecordWindow.h"

namespace gmvin {

// The columns of a record, under the same names in every format but text: file, line, vin,
// status, reason, warning, suggestions, system, then the fifteen fields as fields::kRecordLines
// names them. The reader gives a sheet's own columns other names where they clash with these.
struct RecordColumns {
  static constexpr std::size_t kHead = 7;  // file to suggestions
  static constexpr std::size_t kCount = kHead + 1 + RecordWindow::kFields;

  // The names, in order.
  static const std::array<std::string_view, kCount>& names();
};

}  // namespace gmvin
