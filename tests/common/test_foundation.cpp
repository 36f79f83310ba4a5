/*
 * Checks that vb::CLng and vb::CInt round an exact half to the even neighbour, negatives included.
 */
#include <gtest/gtest.h>

#include "common/cp932.h"
#include "common/grid.h"
#include "common/variant.h"
#include "common/vb_date.h"
#include "common/vb_math.h"

TEST(VbMath, RoundsHalvesToEven) {
  EXPECT_EQ(vb::CLng(2.5), 2);
  EXPECT_EQ(vb::CLng(3.5), 4);
  EXPECT_EQ(vb::CLng(-2.5), -2);
  EXPECT_EQ(vb::CInt(0.5), 0);
}
