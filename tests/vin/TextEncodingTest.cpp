#include "TextEncoding.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace gmvin {
namespace {

using Kind = TextEncoding::Kind;
const std::string kFffd = "\xEF\xBF\xBD";

// The bytes written in hex in `hex`.
std::string bytesOf(const std::string& hex) {
  std::string out;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
    out += static_cast<char>(std::stoul(hex.substr(i, 2), nullptr, 16));
  return out;
}

struct Cp932Pair {
  std::string bytes;
  std::string utf8;  // two U+FFFD for a pair that names no character
};

// The pairs of fixtures/cp932-pairs.txt.
std::vector<Cp932Pair> cp932Pairs() {
  std::ifstream in(GMVIN_FIXTURES "/cp932-pairs.txt");
  std::vector<Cp932Pair> pairs;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string pair, named, utf8;
    fields >> pair >> named >> utf8;
    // The UTF-8 bytes as the fixture's maker encoded them, not as this program would.
    Cp932Pair p{bytesOf(pair), named == "-" ? kFffd + kFffd : bytesOf(utf8)};
    pairs.push_back(std::move(p));
  }
  return pairs;
}

// Well-formed UTF-8 by the definition, a code point at a time: no overlong form, no surrogate,
// nothing past U+10FFFF, no sequence cut short.
bool plainIsValidUtf8(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    const auto b = static_cast<unsigned char>(s[i]);
    std::size_t n;
    char32_t c, least;
    if (b < 0x80) {
      ++i;
      continue;
    } else if ((b & 0xE0) == 0xC0) {
      n = 2, c = b & 0x1F, least = 0x80;
    } else if ((b & 0xF0) == 0xE0) {
      n = 3, c = b & 0x0F, least = 0x800;
    } else if ((b & 0xF8) == 0xF0) {
      n = 4, c = b & 0x07, least = 0x10000;
    } else {
      return false;
    }
    if (i + n > s.size()) return false;
    for (std::size_t k = 1; k < n; ++k) {
      const auto next = static_cast<unsigned char>(s[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      c = c << 6 | (next & 0x3F);
    }
    if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
    i += n;
  }
  return true;
}

// The check steps over ASCII many bytes at a time and checks a file as its pieces come: it
// answers what the definition does for strings with every kind of sequence, well-formed or not,
// at every offset from a multiple of 32 bytes, and in pieces of any size.
TEST(TextEncodingTest, TheUtf8CheckAnswersAsTheDefinitionDoes) {
  const std::string sequences[] = {
      "\xC2\x80",
      "\xDF\xBF",
      "\xE0\xA0\x80",
      "\xE3\x82\xAB",
      "\xED\x9F\xBF",
      "\xEE\x80\x80",
      "\xEF\xBF\xBF",
      "\xF0\x90\x80\x80",
      "\xF0\x9F\x98\x80",
      "\xF4\x8F\xBF\xBF",  // well-formed, the edges of each range among them
      "\xC0\x80",
      "\xC1\xBF",
      "\xE0\x80\x80",
      "\xE0\x9F\xBF",
      "\xF0\x80\x80\x80",
      "\xF0\x8F\xBF\xBF",  // overlong
      "\xED\xA0\x80",
      "\xED\xBF\xBF",  // surrogates
      "\xF4\x90\x80\x80",
      "\xF5\x80\x80\x80",
      "\xFF",  // past U+10FFFF, never a byte
      "\x80",
      "\xBF",
      "\xE3\x82",
      "\xF0\x9F\x98",
      "\xC2",  // stray or cut short
      "\xE3\x82\x41",
      "\xF0\x9F\x41\x80",  // cut by ASCII
  };
  std::mt19937 random(28);
  const auto ascii = [&](std::size_t n) {
    std::string out;
    for (std::size_t i = 0; i < n; ++i)
      out += static_cast<char>(random() % 0x80);
    return out;
  };
  std::vector<std::string> strings = {"", "a", std::string(100, 'a')};
  for (const std::string& sequence : sequences) {
    for (std::size_t offset = 0; offset <= 40; ++offset) {
      strings.push_back(ascii(offset) + sequence);
      strings.push_back(ascii(offset) + sequence + ascii(random() % 40));
    }
  }
  for (int i = 0; i < 20000; ++i) {
    std::string s;
    for (std::size_t parts = random() % 6; parts > 0; --parts)
      s += ascii(random() % 40) + sequences[random() % std::size(sequences)];
    strings.push_back(s + ascii(random() % 3));
  }
  for (const std::string& s : strings) {
    SCOPED_TRACE(::testing::PrintToString(s));
    const bool valid = plainIsValidUtf8(s);
    ASSERT_EQ(TextEncoding::isValidUtf8(s), valid);
    TextEncoding::Utf8Check check;
    for (std::size_t size = 0; size < s.size(); size += 1 + random() % 20)
      check.add(std::string_view(s).substr(0, size));
    ASSERT_EQ(check.valid(s), valid);
    std::size_t run = 0;
    while (run < s.size() && static_cast<unsigned char>(s[run]) < 0x80)
      ++run;
    ASSERT_EQ(TextEncoding::asciiPrefix(s), run);
  }
}

TEST(TextEncodingTest, ChoosesTheEncodingPerFile) {
  const struct {
    std::string bytes;
    Kind kind;
  } cases[] = {
      {"", Kind::kUtf8},
      {"[1]\n2=Canada\n", Kind::kUtf8},
      {"2=\xE3\x82\xAB\xE3\x83\x8A\xE3\x83\x80", Kind::kUtf8},  // カナダ
      {"\xEF\xBB\xBF[1]", Kind::kUtf8Bom},
      {"\xFF\xFE[\0", Kind::kUtf16Le},
      {"\xFE\xFF\0[", Kind::kUtf16Be},
      {"2=\x83J\x83i\x83_", Kind::kCp932},  // カナダ in CP932
      {"\xC0\xAF", Kind::kCp932},           // overlong "/"
      {"\xED\xA0\x80", Kind::kCp932},       // an encoded surrogate
      {"\xF4\x90\x80\x80", Kind::kCp932},   // past U+10FFFF
      {"abc\xE3\x82", Kind::kCp932},        // cut character at the end
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TextEncoding::detect(c.bytes), c.kind) << c.bytes;
  }
}

TEST(TextEncodingTest, InvalidBytesBecomeReplacementCharactersAndNoLineIsLost) {
  const struct {
    std::string bytes;
    std::string utf8;
  } cases[] = {
      // UTF-8 after a byte-order mark: each maximal ill-formed part becomes one U+FFFD.
      {"\xEF\xBB\xBF"
       "a\xE3\x82\nb\xFF\n",
       "a" + kFffd + "\nb" + kFffd + "\n"},
      // CP932: a lead byte followed by a line end keeps the line end.
      {"x=\x83\ny=\x83J", "x=" + kFffd + "\ny=\xE3\x82\xAB"},
      {"\x80\xA0\xFD", kFffd + kFffd + kFffd},  // bytes no CP932 character starts with
      {"\x87\x40", "\xE2\x91\xA0"},             // ① (an NEC extension of CP932)
      {"\xB1\x85\x40[", "\xEF\xBD\xB1" + kFffd + kFffd + "["},  // ｱ, a pair naming nothing
      // UTF-16 with an odd byte count, and an unpaired surrogate.
      {std::string("\xFF\xFE"
                   "a\0\n\0b",
                   7),
       "a\n" + kFffd},
      {std::string("\xFF\xFE"
                   "\x00\xD8"
                   "a\0",
                   6),
       kFffd + "a"},
      {std::string("\xFE\xFF"
                   "\0a\0\n",
                   6),
       "a\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TextEncoding::decode(c.bytes).utf8, c.utf8);
  }
}

// The promise that every platform reads a table the same way, for every double-byte character:
// each pair on its own, and all of them in one run (which the converters take whole).
TEST(TextEncodingTest, EveryCp932PairGivesItsCharacter) {
  const std::vector<Cp932Pair> pairs = cp932Pairs();
  ASSERT_EQ(pairs.size(), 60u * 188u);  // every lead byte with every trail byte
  std::string run, expected;
  for (const Cp932Pair& p : pairs) {
    const TextEncoding::Text text = TextEncoding::decode(p.bytes);
    EXPECT_EQ(text.encoding, Kind::kCp932);
    EXPECT_EQ(text.utf8, p.utf8) << std::hex << int{static_cast<unsigned char>(p.bytes[0])}
                                 << int{static_cast<unsigned char>(p.bytes[1])};
    run += p.bytes;
    expected += p.utf8;
  }
  EXPECT_EQ(TextEncoding::decode(run).utf8, expected);
}

TEST(TextEncodingTest, CutsOnlyAtCharacterBoundaries) {
  const std::string text =
      "ab\xE3\x82\xAB"
      "c";  // a b カ c
  const std::size_t expected[] = {0, 1, 2, 2, 2, 5, 6, 6};
  for (std::size_t max = 0; max < std::size(expected); ++max) {
    EXPECT_EQ(TextEncoding::cutPoint(text, max), expected[max]) << max;
  }
}

}  // namespace
}  // namespace gmvin
