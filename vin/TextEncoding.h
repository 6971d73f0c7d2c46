#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Turns the bytes of a table file into UTF-8, deciding the encoding per file: a UTF-8 byte-order
// mark or valid UTF-8 means UTF-8; a UTF-16 LE or BE byte-order mark means UTF-16; anything else
// is CP932 (Shift-JIS with the Windows extensions). A byte-order mark is dropped. Whatever is
// invalid in the chosen encoding becomes U+FFFD, so no line is ever lost: in UTF-8 each maximal
// ill-formed part, in UTF-16 each unpaired surrogate (and an odd last byte), in CP932 each byte
// that is not part of a character (a lead byte without its trail byte, 0x80, 0xA0, 0xFD to 0xFF,
// and both bytes of a pair that names no character). Every platform reads a file the same way.
namespace gmvin::TextEncoding {

enum class Kind { kUtf8, kUtf8Bom, kUtf16Le, kUtf16Be, kCp932 };

// The byte-order mark of UTF-8 (that CSV for Excel begins with, say).
inline constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

// A byte-order mark: the encoding it names (kUtf8Bom, kUtf16Le or kUtf16Be) and its length.
struct Mark {
  Kind encoding = Kind::kUtf8;
  std::size_t length = 0;
};

// The byte-order mark that `bytes` begins with; kUtf8 and length 0 for none.
Mark markAt(std::string_view bytes);

// The encoding that decode() chooses for `bytes`.
Kind detect(std::string_view bytes);

// Whether bytes that arrive a piece at a time are well-formed UTF-8, as isValidUtf8() tells for
// all of them: each piece is looked at once, when it comes (while it is still in the processor's
// cache), a character cut at a piece's end when the next one comes.
class Utf8Check {
 public:
  // Looks at the bytes of `readSoFar` past those looked at before; the earlier bytes must be the
  // ones given before.
  void add(std::string_view readSoFar);
  // isValidUtf8(bytes), `bytes` being every byte there is (the last given to add() or more).
  bool valid(std::string_view bytes);

 private:
  std::size_t checked_ = 0;  // the bytes known to be whole well-formed characters
  bool invalid_ = false;
};

// The encoding that decode() chooses for `bytes`, whose UTF-8 `check` has looked at.
Kind detect(std::string_view bytes, Utf8Check& check);

// A file's text in UTF-8, and the encoding it was read in.
struct Text {
  std::string utf8;
  Kind encoding;
};

// The text of a file's `bytes`, in the encoding that detect() chooses. UTF-8 is taken over
// without a copy.
Text decode(std::string bytes);

// `bytes` in `encoding` (kUtf8Bom: without its byte-order mark) as UTF-8, with no detection: what
// decode() does once it has chosen. For text that comes in pieces, each cut by wholeCharacters().
std::string decodeAs(std::string_view bytes, Kind encoding);

// The length of the longest prefix of `bytes` that does not end inside a character of
// `encoding`, `bytes` starting at a character's start: the rest waits for the bytes after it.
std::size_t wholeCharacters(std::string_view bytes, Kind encoding);

// True when `bytes` is well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool isValidUtf8(std::string_view bytes);

// The length of the run of ASCII bytes (below 0x80) that `bytes` begins with.
std::size_t asciiPrefix(std::string_view bytes);

// `bytes` with every ill-formed UTF-8 sequence replaced by U+FFFD.
std::string repairUtf8(std::string_view bytes);

// The largest length of a prefix of `utf8` (text read from a file in `encoding`) that ends at a
// character boundary and whose characters took at most `maxBytes` bytes in the file: UTF-8 counts
// its own bytes; UTF-16 two bytes a unit (four for a character beyond U+FFFF); CP932 one byte for
// ASCII, half-width katakana and each U+FFFD (one refused byte), two for every other character.
std::size_t cutPoint(std::string_view utf8, std::size_t maxBytes, Kind encoding = Kind::kUtf8);

}  // namespace gmvin::TextEncoding
