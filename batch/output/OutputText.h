#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "common/ShownText.h"

// What gmvin-batch's writers share below their formats' own quoting: sets of bytes that a writer
// treats one by one (the visible stand-ins of control characters are common/ShownText.h's).
namespace gmvin::OutputText {

using ByteSet = std::array<bool, 256>;

// The set of the bytes in `list`.
constexpr ByteSet bytes(std::string_view list) {
  ByteSet set{};
  for (char c : list)
    set[static_cast<unsigned char>(c)] = true;
  return set;
}

// The control characters (0x00 to 0x1F and 0x7F) but those in `kept`, with the bytes of `also`.
constexpr ByteSet controlsBut(std::string_view kept, std::string_view also = {}) {
  ByteSet set = bytes(also);
  for (int c = 0; c < 256; ++c)
    set[c] = set[c] || isControl(static_cast<unsigned char>(c));
  for (char c : kept)
    set[static_cast<unsigned char>(c)] = false;
  return set;
}

// The position of the first byte of `text` in `set`, or npos.
inline std::size_t find(std::string_view text, const ByteSet& set) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (set[static_cast<unsigned char>(text[i])]) return i;
  }
  return std::string_view::npos;
}

// Appends `text`, copying the runs of bytes outside `set` whole and handing each byte in it to
// `escape(byte, out)`.
template <class Escape>
void append(std::string_view text, const ByteSet& set, std::string& out, Escape escape) {
  for (;;) {
    const std::size_t special = find(text, set);
    out.append(text.substr(0, special));
    if (special == std::string_view::npos) return;
    escape(static_cast<unsigned char>(text[special]), out);
    text.remove_prefix(special + 1);
  }
}

}  // namespace gmvin::OutputText
