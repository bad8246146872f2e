#include <gtest/gtest.h>

#include "gamefiles/game_files.h"

namespace ternolk::gamefiles {
namespace {

TEST(Slot, NumbersAndDigitsConvertBothWaysAndNothingElseIsASlot) {
  for (int k = 1; k <= kSlotCount; ++k) {
    const auto byNumber = Slot::fromNumber(k);
    const auto byDigit = Slot::fromDigit(k - 1);
    ASSERT_TRUE(byNumber && byDigit) << k;
    EXPECT_EQ(*byNumber, *byDigit);
    EXPECT_EQ(byNumber->number(), k);
    EXPECT_EQ(byNumber->digit(), k - 1);
    EXPECT_EQ(byNumber->fileName(), "svd_0" + std::to_string(k - 1) + ".sav");
  }
  // 10 as a number and 9 as a digit are the first values past the end.
  for (int bad : {0, 10, -1}) EXPECT_FALSE(Slot::fromNumber(bad)) << bad;
  for (int bad : {9, -1}) EXPECT_FALSE(Slot::fromDigit(bad)) << bad;
  EXPECT_EQ(Slot().number(), 1);
  EXPECT_EQ(Slot::fromNumber(3)->fileName(), "svd_02.sav");

  const auto all = allSlots();
  for (int d = 0; d < kSlotCount; ++d) EXPECT_EQ(all[d].digit(), d);
}

}  // namespace
}  // namespace ternolk::gamefiles
