#include "LayoutScale.h"

#include <gtest/gtest.h>

namespace gmvin {
namespace {

TEST(LayoutScaleTest, TheWindowFontFollowsTheResolution) {
  const struct {
    int pixelsPerInch;
    int fontHeight;
  } cases[] = {{96, 12}, {120, 15}, {144, 18}, {192, 24}, {72, 9}, {0, 12}};
  for (const auto& c : cases) {
    EXPECT_EQ(LayoutScale::fontHeightFor(c.pixelsPerInch), c.fontHeight) << c.pixelsPerInch;
  }
}

TEST(LayoutScaleTest, TheLayoutFollowsTheFontsCharacterHeight) {
  const LayoutScale designed(12);
  EXPECT_TRUE(designed.isIdentity());
  EXPECT_EQ(designed(498), 498);
  EXPECT_EQ(designed(-3), -3);

  const LayoutScale larger(15);  // 120 pixels per inch
  EXPECT_FALSE(larger.isIdentity());
  EXPECT_EQ(larger(498), 623);  // 622.5 rounds up
  EXPECT_EQ(larger(467), 584);  // 583.75
  EXPECT_EQ(larger(12), 15);
  EXPECT_EQ(larger(0), 0);

  // A face that comes out a pixel taller than asked scales the layout by 13/12.
  EXPECT_EQ(LayoutScale(13)(366), 397);  // 396.5
  EXPECT_EQ(LayoutScale(0)(100), 100);   // no measurement: as designed
}

}  // namespace
}  // namespace gmvin
