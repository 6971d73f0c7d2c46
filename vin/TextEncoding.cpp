#include "TextEncoding.h"

#include <cerrno>
#include <cstdint>
#include <cstring>

#if defined(_WIN32)
#include <windows.h>
#else
#include <iconv.h>
#endif

namespace gmvin::TextEncoding {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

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

#if defined(_WIN32)
// Windows: the code page converters of the system. Invalid input becomes U+FFFD there too.
std::string convert(std::string_view bytes, UINT codePage) {
  std::wstring wide(bytes.size(), L'\0');
  int units = MultiByteToWideChar(codePage, 0, bytes.data(), static_cast<int>(bytes.size()),
                                  wide.data(), static_cast<int>(wide.size()));
  wide.resize(units > 0 ? units : 0);
  int size = WideCharToMultiByte(CP_UTF8, 0, wide.data(), units, nullptr, 0, nullptr, nullptr);
  std::string out(size > 0 ? size : 0, '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), units, out.data(), size, nullptr, nullptr);
  return out;
}

std::string fromUtf16(std::string_view bytes, bool bigEndian) {
  std::wstring wide(bytes.size() / 2, L'\0');
  for (std::size_t i = 0; i < wide.size(); ++i) {
    const auto hi = static_cast<unsigned char>(bytes[2 * i + (bigEndian ? 0 : 1)]);
    const auto lo = static_cast<unsigned char>(bytes[2 * i + (bigEndian ? 1 : 0)]);
    wide[i] = static_cast<wchar_t>(hi << 8 | lo);
  }
  int size = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0,
                                 nullptr, nullptr);
  std::string out(size > 0 ? size : 0, '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), out.data(), size,
                      nullptr, nullptr);
  if (bytes.size() % 2 != 0) out += kReplacement;
  return out;
}
std::string fromCp932(std::string_view bytes) {
  return convert(bytes, 932);
}
#else
// Converts with iconv; every unit that iconv refuses becomes U+FFFD and conversion goes on after
// it. `unit` is the code unit size of the source encoding, so that a refused unit is skipped whole.
std::string convert(std::string_view bytes, const char* from, std::size_t unit) {
  std::string out;
  iconv_t cd = iconv_open("UTF-8", from);
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    // No converter on this system: keep the text readable as far as it is ASCII.
    return repairUtf8(bytes);
  }
  out.reserve(bytes.size() * 3 / 2 + 16);
  char buffer[16384];
  char* in = const_cast<char*>(bytes.data());
  std::size_t inLeft = bytes.size();
  while (inLeft > 0) {
    char* outPtr = buffer;
    std::size_t outLeft = sizeof buffer;
    const std::size_t result = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
    const int error = errno;
    out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
    if (result != static_cast<std::size_t>(-1)) break;
    if (error == E2BIG) continue;
    // EILSEQ (invalid unit) or EINVAL (incomplete unit at the end): replace and skip it.
    out += kReplacement;
    const std::size_t skip = inLeft < unit ? inLeft : unit;
    in += skip;
    inLeft -= skip;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);  // back to the initial shift state
  }
  iconv_close(cd);
  return out;
}

std::string fromUtf16(std::string_view bytes, bool bigEndian) {
  return convert(bytes, bigEndian ? "UTF-16BE" : "UTF-16LE", 2);
}
std::string fromCp932(std::string_view bytes) {
  return convert(bytes, "CP932", 1);
}
#endif

bool startsWith(std::string_view bytes, std::string_view prefix) {
  return bytes.substr(0, prefix.size()) == prefix;
}

}  // namespace

Kind detect(std::string_view bytes) {
  if (startsWith(bytes, "\xEF\xBB\xBF")) return Kind::kUtf8Bom;
  if (startsWith(bytes, "\xFF\xFE")) return Kind::kUtf16Le;
  if (startsWith(bytes, "\xFE\xFF")) return Kind::kUtf16Be;
  return isValidUtf8(bytes) ? Kind::kUtf8 : Kind::kCp932;
}

std::string toUtf8(std::string_view bytes) {
  switch (detect(bytes)) {
    case Kind::kUtf8:
      return std::string(bytes);
    case Kind::kUtf8Bom:
      return repairUtf8(bytes.substr(3));
    case Kind::kUtf16Le:
      return fromUtf16(bytes.substr(2), false);
    case Kind::kUtf16Be:
      return fromUtf16(bytes.substr(2), true);
    case Kind::kCp932:
      break;
  }
  return fromCp932(bytes);
}

std::string toUtf8(std::string&& bytes) {
  if (detect(bytes) == Kind::kUtf8) return std::move(bytes);
  return toUtf8(std::string_view(bytes));
}

bool isValidUtf8(std::string_view bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  std::size_t n = bytes.size();
  std::size_t i = 0;
  while (i < n) {
    // ASCII runs are by far the most common: step over eight bytes at a time.
    while (i + 8 <= n) {
      std::uint64_t word;
      std::memcpy(&word, p + i, 8);
      if (word & 0x8080808080808080ULL) break;
      i += 8;
    }
    if (i >= n) break;
    const int length = sequenceAt(p + i, n - i);
    if (length < 0) return false;
    i += static_cast<std::size_t>(length);
  }
  return true;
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

std::size_t cutPoint(std::string_view utf8, std::size_t maxBytes) {
  if (utf8.size() <= maxBytes) return utf8.size();
  std::size_t cut = maxBytes;
  // Step back over continuation bytes to the start of the character that would be split.
  while (cut > 0 && (static_cast<unsigned char>(utf8[cut]) & 0xC0) == 0x80)
    --cut;
  return cut;
}

}  // namespace gmvin::TextEncoding
