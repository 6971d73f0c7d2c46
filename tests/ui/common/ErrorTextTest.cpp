#include "ErrorText.h"

#include <gtest/gtest.h>

namespace gmvin {
namespace {

TEST(ErrorTextTest, FullStopUnlessTheLastByteSortsAtOrBelowIt) {
  const std::pair<const char*, const char*> cases[] = {
      {"", ""},
      {"Failed", "Failed."},
      {"Code 9", "Code 9."},
      {"Done.", "Done."},
      {"Oops!", "Oops!"},
      {"(x)", "(x)"},
      {"a,", "a,"},
      {"space ", "space "},
      {"a-", "a-"},
      {"a/", "a/."},  // "/" sorts just above "."
      {"ません", "ません."},
      {"クリップボードを開くことができません", "クリップボードを開くことができません."},
      {"\x82\xa0", "\x82\xa0."},  // a code page 932 double-byte character
  };
  for (const auto& [text, shown] : cases)
    EXPECT_EQ(ErrorText::withFullStop(text), shown) << '"' << text << '"';
}

}  // namespace
}  // namespace gmvin
