#pragma once

#include <bit>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "TextEncoding.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// How the decode table's text is cut into lines, and what a line says: the rules that
// DecodeTable reads by, kept once so that whatever else reads a table (its checker, the lines of
// its entries) reads exactly what DecodeTable reads.
namespace gmvin::TableText {

inline constexpr std::size_t kMaxValueBytes = 2047;

constexpr bool isBlank(char c) {
  return c == ' ' || c == '\t';
}

constexpr std::string_view trim(std::string_view s) {
  while (!s.empty() && isBlank(s.front()))
    s.remove_prefix(1);
  while (!s.empty() && isBlank(s.back()))
    s.remove_suffix(1);
  return s;
}

// Whether `text` has a CR that is not followed by LF (such a CR ends a line of its own).
inline bool hasLoneCr(std::string_view text) {
  for (std::size_t at = text.find('\r'); at != std::string_view::npos;
       at = text.find('\r', at + 1)) {
    if (at + 1 == text.size() || text[at + 1] != '\n') return true;
  }
  return false;
}

// Calls `visit(line)` for every line of text[begin, end); stops when it answers false. Lines end
// at LF, CR LF or CR; `loneCr` tells whether the text has a CR that is not followed by LF
// (hasLoneCr). The last line needs no end.
template <typename Visit>
void forEachLine(std::string_view text, std::size_t begin, std::size_t end, bool loneCr,
                 Visit visit) {
  // memchr finds line ends much faster than a loop over the bytes (bench/README.md). Only a text
  // with lone CRs needs a second search.
  const char* data = text.data();
  const auto offset = [data](const void* at) {
    return static_cast<std::size_t>(static_cast<const char*>(at) - data);
  };
  std::size_t pos = begin;
  while (pos < end) {
    const void* lf = std::memchr(data + pos, '\n', end - pos);
    std::size_t stop = lf != nullptr ? offset(lf) : end;
    std::size_t next = lf != nullptr ? stop + 1 : end;
    if (loneCr) {
      if (const void* cr = std::memchr(data + pos, '\r', stop - pos)) {
        stop = offset(cr);
        next = stop + 1 < end && data[stop + 1] == '\n' ? stop + 2 : stop + 1;
      }
    } else if (stop > pos && data[stop - 1] == '\r') {
      --stop;
    }
    if (!visit(std::string_view(data + pos, stop - pos))) return;
    pos = next;
  }
}

// Calls `visit(line)` as forEachLine() does, but only for the lines whose first byte is a blank
// or one of `firsts`: the others, most lines of a section when a lookup wants keys of one first
// character, are passed over by a search for the LFs that end them, 16 bytes at a time where the
// processor has SSE2 (every x86-64), instead of being cut out one by one (bench/README.md).
template <typename Visit>
void forEachLineStartingWith(std::string_view text, std::size_t begin, std::size_t end, bool loneCr,
                             std::string_view firsts, Visit visit) {
  bool wanted[256] = {};
  wanted[static_cast<unsigned char>(' ')] = wanted[static_cast<unsigned char>('\t')] = true;
  for (const char c : firsts)
    wanted[static_cast<unsigned char>(c)] = true;
  const auto isWanted = [&](std::string_view line) {
    return !line.empty() && wanted[static_cast<unsigned char>(line.front())];
  };
  if (loneCr) {  // a line may also start after a CR
    forEachLine(text, begin, end, loneCr,
                [&](std::string_view line) { return !isWanted(line) || visit(line); });
    return;
  }
  // Without lone CRs a line starts at `begin` and after each LF: forEachLine() over one line
  // there gives it as forEachLine() over them all would.
  const char* data = text.data();
  const auto visitLineAt = [&](std::size_t at) {
    const void* lf = std::memchr(data + at, '\n', end - at);
    const std::size_t next =
        lf != nullptr ? static_cast<std::size_t>(static_cast<const char*>(lf) - data) + 1 : end;
    bool more = true;
    forEachLine(text, at, next, false, [&](std::string_view line) { return more = visit(line); });
    return std::pair<bool, std::size_t>(more, next);
  };
  // `pos` is where to look for the next LF: after a line visited, the LF that ends it.
  std::size_t pos = begin;
  if (pos < end && wanted[static_cast<unsigned char>(data[pos])]) {
    const auto [more, next] = visitLineAt(pos);
    if (!more) return;
    pos = next - 1;
  }
#if defined(__SSE2__)
  // 16 bytes at a time: the LFs whose next byte starts a wanted line, found without a branch for
  // each line (few are wanted).
  constexpr std::size_t kMaxFirsts = 8;
  __m128i starts[kMaxFirsts + 2] = {_mm_set1_epi8(' '), _mm_set1_epi8('\t')};
  std::size_t startCount = 2;
  for (const char c : firsts.substr(0, kMaxFirsts))
    starts[startCount++] = _mm_set1_epi8(c);
  const __m128i lf = _mm_set1_epi8('\n');
  while (firsts.size() <= kMaxFirsts && pos + 17 <= end) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + pos));
    const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + pos + 1));
    __m128i start = _mm_cmpeq_epi8(next, starts[0]);
    for (std::size_t i = 1; i < startCount; ++i)
      start = _mm_or_si128(start, _mm_cmpeq_epi8(next, starts[i]));
    const auto hits =
        static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(block, lf), start)));
    if (hits == 0) {
      pos += 16;
      continue;
    }
    const auto [more, after] =
        visitLineAt(pos + static_cast<std::size_t>(std::countr_zero(hits)) + 1);
    if (!more) return;
    pos = after - 1;
  }
#endif
  while (pos + 1 < end) {
    if (data[pos] == '\n' && wanted[static_cast<unsigned char>(data[pos + 1])]) {
      const auto [more, next] = visitLineAt(pos + 1);
      if (!more) return;
      pos = next - 1;
    } else {
      ++pos;
    }
  }
}

// The section name of a header line ("[name]", blanks around the line and the name trimmed,
// anything after "]" ignored); false when the line is no header (no "[" first, or no "]").
inline bool sectionName(std::string_view line, std::string_view& name) {
  line = trim(line);
  if (line.empty() || line.front() != '[') return false;
  const std::size_t close = line.find(']');
  if (close == std::string_view::npos) return false;
  name = trim(line.substr(1, close - 1));
  return true;
}

// Whether the line is a comment: its first non-blank character is ";".
inline bool isComment(std::string_view line) {
  line = trim(line);
  return !line.empty() && line.front() == ';';
}

// The key and value of an entry line, blanks around both trimmed; false for a line that is no
// entry (a blank line, a comment, a line without "=").
inline bool entryOf(std::string_view line, std::string_view& key, std::string_view& value) {
  const std::string_view content = trim(line);
  if (content.empty() || content.front() == ';') return false;
  const std::size_t equals = content.find('=');
  if (equals == std::string_view::npos) return false;
  key = trim(content.substr(0, equals));
  value = trim(content.substr(equals + 1));
  return true;
}

// The value of an entry with one pair of matching double or single quotes around it removed.
constexpr std::string_view unquoted(std::string_view value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front()) {
    value = value.substr(1, value.size() - 2);
  }
  return value;
}

// What a lookup answers for the value text of an entry: unquoted, at most kMaxValueBytes of the
// bytes it took in the file (its `encoding`; see TextEncoding::cutPoint).
inline std::string_view usedPart(std::string_view value, TextEncoding::Kind encoding) {
  value = unquoted(value);
  return value.substr(0, TextEncoding::cutPoint(value, kMaxValueBytes, encoding));
}

// `text` without the DOS end-of-file marks (Ctrl+Z) at its end.
constexpr std::string_view withoutEndMarks(std::string_view text) {
  while (!text.empty() && text.back() == '\x1a')
    text.remove_suffix(1);
  return text;
}

// A table file's text as the reader takes it: in UTF-8, with a DOS end-of-file mark (Ctrl+Z) at
// its end dropped.
inline TextEncoding::Text decoded(std::string bytes) {
  TextEncoding::Text text = TextEncoding::decode(std::move(bytes));
  text.utf8.resize(withoutEndMarks(text.utf8).size());
  return text;
}

}  // namespace gmvin::TableText
