#include "WideText.h"

#include <gtest/gtest.h>

namespace gmvin {
namespace {

TEST(WideTextTest, RoundTripsUtf8) {
  for (const std::string text :
       {"", "VIN(17digit):", "不明", "クリップボード", "R&D\n\xF0\x9F\x98\x80"}) {
    EXPECT_EQ(WideText::toUtf8(WideText::fromUtf8(text)), text);
  }
  EXPECT_EQ(WideText::fromUtf8("不明"), L"\u4e0d\u660e");
}

TEST(WideTextTest, SingleLineFeedsGetACarriageReturn) {
  const struct {
    std::wstring in;
    std::wstring out;
  } cases[] = {
      {L"", L""},
      {L"a\nb\nc", L"a\r\nb\r\nc"},
      {L"\n", L"\r\n"},
      {L"a\r\nb", L"a\r\nb"},
      {L"a\r\n\nb", L"a\r\n\r\nb"},
      {L"a\rb", L"a\rb"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WideText::withCrLf(c.in), c.out);
  }
}

}  // namespace
}  // namespace gmvin
