#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Turns the bytes of a table file into UTF-8, deciding the encoding per file: a UTF-8 byte-order
// mark or valid UTF-8 means UTF-8; a UTF-16 LE or BE byte-order mark means UTF-16; anything else
// is CP932 (Shift-JIS with the Windows extensions). A byte-order mark is dropped. Every byte or
// code unit that is invalid in the chosen encoding becomes U+FFFD, so no line is ever lost.
namespace gmvin::TextEncoding {

enum class Kind { kUtf8, kUtf8Bom, kUtf16Le, kUtf16Be, kCp932 };

// The encoding that toUtf8() chooses for `bytes`.
Kind detect(std::string_view bytes);

std::string toUtf8(std::string_view bytes);
// The same, taking over `bytes` without a copy when they are UTF-8 already.
std::string toUtf8(std::string&& bytes);

// True when `bytes` is well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool isValidUtf8(std::string_view bytes);

// `bytes` with every ill-formed UTF-8 sequence replaced by U+FFFD.
std::string repairUtf8(std::string_view bytes);

// The largest length <= maxBytes at which `utf8` can be cut without splitting a character.
std::size_t cutPoint(std::string_view utf8, std::size_t maxBytes);

}  // namespace gmvin::TextEncoding
