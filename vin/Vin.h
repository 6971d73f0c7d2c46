#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace gmvin {

// A VIN of exactly 17 bytes, positions 1 to 17 from the left. Only text of that length can become
// one, so whatever takes a Vin may read every position.
class Vin {
 public:
  static constexpr std::size_t kLength = 17;

  // The VIN held by `text`; empty unless it has exactly 17 bytes. The bytes are taken as they are.
  static std::optional<Vin> from(std::string_view text);

  std::string_view view() const { return {bytes_.data(), kLength}; }

  // The byte at `position` (1 to 17).
  char at(int position) const { return bytes_[static_cast<std::size_t>(position - 1)]; }

  // `count` bytes from `position` on (1-based), within the 17.
  std::string_view positions(int position, int count) const {
    return view().substr(static_cast<std::size_t>(position - 1), static_cast<std::size_t>(count));
  }

 private:
  Vin() = default;
  std::array<char, kLength> bytes_{};
};

}  // namespace gmvin
