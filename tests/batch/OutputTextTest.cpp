// The writers' search for the bytes they escape goes sixteen or eight bytes at a time: it must find
// exactly the first byte that a search of one byte at a time finds, in any text, for every kind of
// set.
#include "output/OutputText.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace gmvin {
namespace {

std::size_t findByteByByte(std::string_view text, const OutputText::ByteSet& set) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (set[static_cast<unsigned char>(text[i])]) return i;
  }
  return std::string_view::npos;
}

TEST(OutputTextTest, FindsTheFirstByteOfTheSetAsAByteByByteSearch) {
  const struct {
    const char* what;
    OutputText::ByteSet set;
  } sets[] = {
      {"TSV", OutputText::controlsBut("", "\\")},
      {"CSV quoted", OutputText::bytes(",\"\n\r")},
      {"CSV in quotes", OutputText::controlsBut("\n", "\"")},
      {"input in quotes", OutputText::controlsBut("\t\n\r", "\"")},
      {"JSON", OutputText::controlsBut("", "\"\\")},
      {"more than four others", OutputText::bytes("!#$%&'()")},
      {"bytes of UTF-8", OutputText::bytes("\xE2\x90")},
      {"nothing", OutputText::bytes("")},
  };
  // Texts of every length up to 72 (sixteen bytes, eight and the rest) from bytes that each set
  // treats in its own way: letters, Japanese UTF-8, controls (those kept too), DEL, the punctuation
  // the formats escape, 0xFF.
  const std::string pieces[] = {"a",
                                "Z",
                                " ",
                                "\xE4\xB8\x8D",
                                "\xE6\x98\x8E",
                                "\t",
                                "\n",
                                "\r",
                                "\x01",
                                "\x1F",
                                "\x7F",
                                "\\",
                                "\"",
                                ",",
                                "!",
                                "(",
                                "\xFF",
                                "\x80",
                                std::string(1, '\0')};
  std::mt19937 random(25);
  std::size_t found = 0;
  for (int n = 0; n < 4000; ++n) {
    std::string text;
    const std::size_t length = random() % 73;
    // Mostly plain letters, as field texts are, so that the special byte falls in any place.
    while (text.size() < length)
      text += random() % 4 == 0 ? pieces[random() % std::size(pieces)] : "x";
    for (const auto& s : sets) {
      const std::size_t expected = findByteByByte(text, s.set);
      found += expected != std::string_view::npos;
      EXPECT_EQ(OutputText::find(text, s.set), expected)
          << s.what << ": " << testing::PrintToString(text);
    }
  }
  EXPECT_GT(found, 10000u);  // the texts held bytes of the sets, in many places
}

}  // namespace
}  // namespace gmvin
