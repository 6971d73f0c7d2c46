// An input's text in UTF-8 whatever it came in, read in pieces of any size.
#include "input/InputSource.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "StringInput.h"

namespace gmvin {
namespace {

using Kind = TextEncoding::Kind;

std::string utf16(std::u16string_view text, bool bigEndian) {
  std::string bytes;
  for (char16_t c : text) {
    const char high = static_cast<char>(c >> 8), low = static_cast<char>(c & 0xFF);
    bytes += bigEndian ? high : low;
    bytes += bigEndian ? low : high;
  }
  return bytes;
}

// All of `source`'s text, read `size` bytes at a time at most.
std::string readAll(InputSource& source, std::size_t size) {
  std::string text(size, '\0'), all;
  while (const std::size_t n = source.read(text.data(), size))
    all.append(text, 0, n);
  return all;
}

TEST(InputSourceTest, GivesUtf8WhateverTheEncodingAndThePieces) {
  const std::string text = "2G1FP32K0V2139565\r\nテスト🚗\n";
  const std::u16string wide = u"2G1FP32K0V2139565\r\nテスト🚗\n";
  // Excel's "CSV (カンマ区切り)": CP932; テスト is 83 65 83 58 83 67, 🚗 has no CP932 character.
  const std::string cp932 = "2G1FP32K0V2139565\r\n\x83\x65\x83\x58\x83\x67?\n";
  const std::string ascii(70000, 'A');  // longer than a block: CP932 shows after it
  const struct {
    const char* what;
    std::string bytes, text;
    Kind encoding;
  } cases[] = {
      {"UTF-8", text, text, Kind::kUtf8},
      {"UTF-8 with BOM", "\xEF\xBB\xBF" + text, text, Kind::kUtf8Bom},
      {"UTF-16 LE with BOM", "\xFF\xFE" + utf16(wide, false), text, Kind::kUtf16Le},
      {"UTF-16 BE with BOM", "\xFE\xFF" + utf16(wide, true), text, Kind::kUtf16Be},
      {"UTF-16 LE without BOM", utf16(wide, false), text, Kind::kUtf16Le},
      {"CP932", cp932, "2G1FP32K0V2139565\r\nテスト?\n", Kind::kCp932},
      {"CP932 after a long ASCII line", ascii + "\n" + cp932,
       ascii + "\n2G1FP32K0V2139565\r\nテスト?\n", Kind::kCp932},
      {"UTF-8 then bytes that are not", "テ\n\x83\x65\n", "テ\n\x83\x65\n", Kind::kUtf8},
      {"a lone CP932 lead byte at the end", "A\x83", "A\xEF\xBF\xBD", Kind::kCp932},
      {"a UTF-16 odd last byte",
       std::string("\xFF\xFE"
                   "A\0B",
                   5),
       "A\xEF\xBF\xBD", Kind::kUtf16Le},
      {"empty", "", "", Kind::kUtf8},
      {"only a BOM", "\xEF\xBB\xBF", "", Kind::kUtf8Bom},
  };
  for (const auto& c : cases) {
    for (std::size_t piece : {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{5},
                              std::size_t{4096}, std::string::npos}) {
      for (std::size_t size : {std::size_t{4}, std::size_t{1} << 16}) {
        SCOPED_TRACE(std::string(c.what) + ", pieces of " + std::to_string(piece) + ", reads of " +
                     std::to_string(size));
        InputSource source(std::make_unique<testing::StringInput>(c.bytes, piece));
        EXPECT_EQ(readAll(source, size), c.text);
        EXPECT_EQ(source.encoding(), c.encoding);
        EXPECT_FALSE(source.failed());
      }
    }
  }
}

TEST(InputSourceTest, AnErrorEndsTheTextAndIsKept) {
  class Failing : public ByteInput {
   public:
    long read(char* buffer, std::size_t) override {
      if (calls_++ == 0) {
        buffer[0] = 'A';
        return 1;
      }
      errno = EISDIR;
      return -1;
    }
    bool isTerminal() const override { return false; }

   private:
    int calls_ = 0;
  };
  InputSource source(std::make_unique<Failing>());
  EXPECT_EQ(readAll(source, 64), "A");
  EXPECT_TRUE(source.failed());
  EXPECT_EQ(source.error(), EISDIR);
}

}  // namespace
}  // namespace gmvin
