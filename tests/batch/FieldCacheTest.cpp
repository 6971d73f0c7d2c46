#include "decode/FieldCache.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace gmvin {
namespace {

// A VIN whose positions 1 to 8, 10 and 11 are those of `n`, with serial number `serial`.
std::string vinOf(int n, int serial = 0) {
  std::string vin = "1G1AA00A0AA000000";
  for (int p : {3, 4, 5, 6, 7, 10}) {
    vin[p] = static_cast<char>('A' + n % 26);
    n /= 26;
  }
  vin[8] = static_cast<char>('0' + serial % 10);  // position 9 plays no part
  vin[12] = static_cast<char>('0' + serial / 10 % 10);
  return vin;
}

TEST(FieldCacheTest, KeepsATextByThePositionsThatMatter) {
  FieldCache cache(1 << 20);
  const std::string vin = vinOf(1);
  cache.offer(vin, "fields of 1");
  ASSERT_NE(cache.find(vin), std::nullopt);
  EXPECT_EQ(*cache.find(vin), "fields of 1");
  EXPECT_EQ(*cache.find(vinOf(1, 99)), "fields of 1");  // positions 9 and 12 to 17 differ
  EXPECT_EQ(cache.find(vinOf(2)), std::nullopt);
  std::string otherYear = vin;
  otherYear[9] = 'B';
  EXPECT_EQ(cache.find(otherYear), std::nullopt);
  std::string otherPlant = vin;
  otherPlant[10] = 'B';
  EXPECT_EQ(cache.find(otherPlant), std::nullopt);
  cache.offer(vin, "other fields");  // the first kept stays
  EXPECT_EQ(*cache.find(vin), "fields of 1");
  // Alike in positions 1 to 8, another year: kept beside it.
  cache.offer(otherYear, "fields of 1, year B");
  EXPECT_EQ(*cache.find(otherYear), "fields of 1, year B");
  EXPECT_EQ(*cache.find(vin), "fields of 1");
}

TEST(FieldCacheTest, OnceHalfFullKeepsATextFromItsSecondOffer) {
  FieldCache cache(64 << 10);
  const std::string text(500, 't');
  int n = 0;
  while (cache.offer(vinOf(n), text), cache.find(vinOf(n)).has_value())
    ++n;
  // Kept at once up to half the budget: some 50 texts of 500 bytes in 32 KiB.
  EXPECT_GT(n, 40);
  EXPECT_LT(n, 65);
  EXPECT_EQ(cache.find(vinOf(n)), std::nullopt);  // seen once: only noted
  cache.offer(vinOf(n, 37), text);
  EXPECT_NE(cache.find(vinOf(n)), std::nullopt);
  // A list that never repeats fills no more of it.
  for (int other = n + 1; other < n + 1000; ++other)
    cache.offer(vinOf(other), text);
  for (int other = n + 1; other < n + 1000; ++other)
    ASSERT_EQ(cache.find(vinOf(other)), std::nullopt) << other;
}

TEST(FieldCacheTest, KeepsNoMoreOnceItsBudgetIsSpent) {
  FieldCache cache(64 << 10);
  const std::string text(500, 't');
  for (int n = 0; n < 1000; ++n) {
    cache.offer(vinOf(n), text);
    cache.offer(vinOf(n), text);
  }
  int kept = 0;
  for (int n = 0; n < 1000; ++n)
    kept += cache.find(vinOf(n)).has_value();
  // The first ones that fit the budget, and none after them.
  EXPECT_GT(kept, 60);
  EXPECT_LT(kept, 130);
  EXPECT_NE(cache.find(vinOf(0)), std::nullopt);
  EXPECT_EQ(cache.find(vinOf(999)), std::nullopt);
}

TEST(FieldCacheTest, ThreadsShareWhatAnyOfThemKept) {
  FieldCache cache(4 << 20);
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&cache, t] {
      for (int round = 0; round < 3; ++round) {
        for (int n = 0; n < 2000; ++n) {
          const int model = (n * 7 + t) % 2000;
          const std::string vin = vinOf(model, t);
          if (const std::optional<std::string_view> text = cache.find(vin)) {
            ASSERT_EQ(*text, "fields of " + std::to_string(model));
          } else {
            cache.offer(vin, "fields of " + std::to_string(model));
          }
        }
      }
    });
  }
  for (std::thread& t : threads)
    t.join();
  for (int model = 0; model < 2000; ++model) {
    const std::optional<std::string_view> text = cache.find(vinOf(model));
    ASSERT_NE(text, std::nullopt) << model;
    EXPECT_EQ(*text, "fields of " + std::to_string(model));
  }
}

}  // namespace
}  // namespace gmvin
