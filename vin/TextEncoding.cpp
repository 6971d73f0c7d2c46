#include "TextEncoding.h"

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/Cp932Converter.h"

namespace gmvin::TextEncoding {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

void appendUtf8(char32_t c, std::string& out) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | c >> 6);
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | c >> 12);
    out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | c >> 18);
    out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
    out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Examines the UTF-8 sequence that starts at p[0]. Answers its length (1 to 4) when it is
// well-formed; otherwise minus the length of its maximal ill-formed prefix (at least 1), which is
// what one U+FFFD replaces.
int sequenceAt(const unsigned char* p, std::size_t n) {
  const unsigned char b = p[0];
  if (b < 0x80) return 1;
  int length;
  unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
  if (b >= 0xC2 && b <= 0xDF) {
    length = 2;
  } else if (b >= 0xE0 && b <= 0xEF) {
    length = 3;
    if (b == 0xE0) low = 0xA0;   // no overlong forms
    if (b == 0xED) high = 0x9F;  // no surrogates
  } else if (b >= 0xF0 && b <= 0xF4) {
    length = 4;
    if (b == 0xF0) low = 0x90;   // no overlong forms
    if (b == 0xF4) high = 0x8F;  // nothing past U+10FFFF
  } else {
    return -1;
  }
  for (int i = 1; i < length; ++i) {
    if (static_cast<std::size_t>(i) >= n) return -i;
    const unsigned char lo = i == 1 ? low : 0x80;
    const unsigned char hi = i == 1 ? high : 0xBF;
    if (p[i] < lo || p[i] > hi) return -i;
  }
  return length;
}

// How far `bytes` holds whole well-formed UTF-8 characters from its start, and whether what
// follows them is ill-formed (else it is nothing, or a sequence that the end of `bytes` cuts).
struct Utf8Scan {
  std::size_t whole;
  bool invalid;
};

Utf8Scan scanUtf8(std::string_view bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t n = bytes.size();
  std::size_t i = 0;
  while (i < n) {
    i += asciiPrefix(bytes.substr(i));
    if (i >= n) break;
    const int length = sequenceAt(p + i, n - i);
    // Ill-formed, unless the bytes end before the sequence could be told ill-formed: the
    // bytes that come after them tell.
    if (length < 0) return {i, static_cast<std::size_t>(-length) < n - i};
    i += static_cast<std::size_t>(length);
  }
  return {i, false};
}

std::string fromUtf16(std::string_view bytes, bool bigEndian) {
  const auto unitAt = [&](std::size_t i) -> char32_t {
    const auto first = static_cast<unsigned char>(bytes[2 * i]);
    const auto second = static_cast<unsigned char>(bytes[2 * i + 1]);
    return bigEndian ? char32_t{first} << 8 | second : char32_t{second} << 8 | first;
  };
  const std::size_t units = bytes.size() / 2;
  std::string out;
  out.reserve(units * 3 / 2 + 4);
  for (std::size_t i = 0; i < units; ++i) {
    const char32_t unit = unitAt(i);
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < units) {
      const char32_t low = unitAt(i + 1);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        appendUtf8(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00), out);
        ++i;
        continue;
      }
    }
    if (unit >= 0xD800 && unit <= 0xDFFF) {
      out += kReplacement;  // an unpaired surrogate
    } else {
      appendUtf8(unit, out);
    }
  }
  if (bytes.size() % 2 != 0) out += kReplacement;
  return out;
}

bool isCp932Lead(unsigned char b) {
  return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}
bool isCp932Trail(unsigned char b) {
  return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC);
}

// CP932, segmented here so that every platform reads the same characters from the same bytes:
// ASCII and half-width katakana are single bytes, a lead byte with a trail byte a double-byte
// character; any other byte is refused on its own.
std::string fromCp932(std::string_view bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t n = bytes.size();
  platform::Cp932Converter doubleBytes;
  std::string out;
  out.reserve(n * 3 / 2 + 4);
  std::size_t i = 0;
  while (i < n) {
    const unsigned char b = p[i];
    if (b < 0x80) {
      out += static_cast<char>(b);
      ++i;
    } else if (b >= 0xA1 && b <= 0xDF) {
      appendUtf8(0xFF61 + (b - 0xA1), out);  // half-width katakana
      ++i;
    } else if (isCp932Lead(b) && i + 1 < n && isCp932Trail(p[i + 1])) {
      std::size_t end = i + 2;
      while (end + 1 < n && isCp932Lead(p[end]) && isCp932Trail(p[end + 1]))
        end += 2;
      doubleBytes.convert(bytes.substr(i, end - i), out);
      i = end;
    } else {
      out += kReplacement;
      ++i;
    }
  }
  return out;
}

bool startsWith(std::string_view bytes, std::string_view prefix) {
  return bytes.substr(0, prefix.size()) == prefix;
}

// How many bytes the character that starts `utf8` took in a file of `encoding`; `length` is its
// UTF-8 length.
std::size_t sourceBytes(std::string_view utf8, std::size_t length, Kind encoding) {
  switch (encoding) {
    case Kind::kUtf8:
    case Kind::kUtf8Bom:
      return length;
    case Kind::kUtf16Le:
    case Kind::kUtf16Be:
      return length == 4 ? 4 : 2;
    case Kind::kCp932:
      break;
  }
  if (length == 1) return 1;
  const std::string_view c = utf8.substr(0, length);
  const bool halfWidthKatakana = c >= "\xEF\xBD\xA1" && c <= "\xEF\xBE\x9F";  // U+FF61..U+FF9F
  return halfWidthKatakana || c == kReplacement ? 1 : 2;
}

}  // namespace

Mark markAt(std::string_view bytes) {
  if (startsWith(bytes, kUtf8Mark)) return {Kind::kUtf8Bom, kUtf8Mark.size()};
  if (startsWith(bytes, "\xFF\xFE")) return {Kind::kUtf16Le, 2};
  if (startsWith(bytes, "\xFE\xFF")) return {Kind::kUtf16Be, 2};
  return {};
}

Kind detect(std::string_view bytes) {
  Utf8Check check;
  return detect(bytes, check);
}

Kind detect(std::string_view bytes, Utf8Check& check) {
  const Mark mark = markAt(bytes);
  if (mark.length > 0) return mark.encoding;
  return check.valid(bytes) ? Kind::kUtf8 : Kind::kCp932;
}

void Utf8Check::add(std::string_view readSoFar) {
  if (invalid_ || checked_ >= readSoFar.size()) return;
  const std::string_view rest = readSoFar.substr(checked_);
  const Utf8Scan scan = scanUtf8(rest);
  checked_ += scan.whole;
  invalid_ = scan.invalid;
}

bool Utf8Check::valid(std::string_view bytes) {
  add(bytes);
  return !invalid_ && checked_ == bytes.size();  // else a character cut at the end
}

Text decode(std::string bytes) {
  const std::string_view view = bytes;
  const Kind encoding = detect(view);
  if (encoding == Kind::kUtf8) return {std::move(bytes), encoding};
  return {decodeAs(view.substr(markAt(view).length), encoding), encoding};
}

std::string decodeAs(std::string_view bytes, Kind encoding) {
  switch (encoding) {
    case Kind::kUtf8:
    case Kind::kUtf8Bom:
      return repairUtf8(bytes);
    case Kind::kUtf16Le:
    case Kind::kUtf16Be:
      return fromUtf16(bytes, encoding == Kind::kUtf16Be);
    case Kind::kCp932:
      break;
  }
  return fromCp932(bytes);
}

std::size_t wholeCharacters(std::string_view bytes, Kind encoding) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t n = bytes.size();
  switch (encoding) {
    case Kind::kUtf8:
    case Kind::kUtf8Bom:
      // A lead byte among the last three whose sequence reaches past the end.
      for (std::size_t back = 1; back <= 3 && back <= n; ++back) {
        const unsigned char c = p[n - back];
        if ((c & 0xC0) == 0x80) continue;
        const std::size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        return length > back ? n - back : n;
      }
      return n;
    case Kind::kUtf16Le:
    case Kind::kUtf16Be: {
      std::size_t whole = n & ~std::size_t{1};
      if (whole >= 2) {
        const unsigned char high = encoding == Kind::kUtf16Le ? p[whole - 1] : p[whole - 2];
        if (high >= 0xD8 && high <= 0xDB) whole -= 2;  // a high surrogate waits for its low one
      }
      return whole;
    }
    case Kind::kCp932:
      break;
  }
  // The pieces of fromCp932(): a lead byte at the end waits for its trail byte.
  std::size_t i = 0;
  while (i < n) {
    if (!isCp932Lead(p[i])) {
      ++i;
    } else if (i + 1 == n) {
      return i;
    } else {
      i += isCp932Trail(p[i + 1]) ? 2 : 1;
    }
  }
  return n;
}

std::size_t asciiPrefix(std::string_view bytes) {
  // ASCII runs are by far the most common: 32 bytes at a time, as four words, then eight
  // (bench/README.md).
  constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
  const char* data = bytes.data();
  std::size_t i = 0;
#if defined(__SSE2__)
  // In two SSE2 registers where there are (every x86-64): as words through memory, the 32 bytes
  // took a store and four loads.
  for (; i + 32 <= bytes.size(); i += 32) {
    const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
    const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i + 16));
    if (_mm_movemask_epi8(_mm_or_si128(low, high)) != 0) break;
  }
#else
  for (; i + 32 <= bytes.size(); i += 32) {
    std::uint64_t words[4];
    std::memcpy(words, data + i, 32);
    if ((words[0] | words[1] | words[2] | words[3]) & kHighBits) break;
  }
#endif
  for (; i + 8 <= bytes.size(); i += 8) {
    std::uint64_t word;
    std::memcpy(&word, data + i, 8);
    if (word & kHighBits) break;
  }
  while (i < bytes.size() && static_cast<unsigned char>(data[i]) < 0x80)
    ++i;
  return i;
}

bool isValidUtf8(std::string_view bytes) {
  const Utf8Scan scan = scanUtf8(bytes);
  return !scan.invalid && scan.whole == bytes.size();
}

std::string repairUtf8(std::string_view bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  std::string out;
  out.reserve(bytes.size());
  std::size_t i = 0;
  while (i < bytes.size()) {
    const int length = sequenceAt(p + i, bytes.size() - i);
    if (length > 0) {
      out.append(bytes.data() + i, static_cast<std::size_t>(length));
      i += static_cast<std::size_t>(length);
    } else {
      out += kReplacement;
      i += static_cast<std::size_t>(-length);
    }
  }
  return out;
}

std::size_t cutPoint(std::string_view utf8, std::size_t maxBytes, Kind encoding) {
  // No character took more bytes in the file than twice its UTF-8 length, and only in UTF-16 more
  // than its UTF-8 length: most values need no counting.
  const bool utf16 = encoding == Kind::kUtf16Le || encoding == Kind::kUtf16Be;
  if (utf8.size() <= maxBytes / 2 || (!utf16 && utf8.size() <= maxBytes)) return utf8.size();
  const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
  std::size_t at = 0, taken = 0;
  while (at < utf8.size()) {
    const int sequence = sequenceAt(p + at, utf8.size() - at);
    const std::size_t length = static_cast<std::size_t>(sequence > 0 ? sequence : -sequence);
    taken += sourceBytes(utf8.substr(at), length, encoding);
    if (taken > maxBytes) break;
    at += length;
  }
  return at;
}

}  // namespace gmvin::TextEncoding
