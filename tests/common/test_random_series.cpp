/*
 * Checks the random generator and the seeding and shuffling built on it. A negative RND_SEED makes
 * MyRandomize restart a fixed series, which the tests replay to compare draws; zero and positive
 * values seed from the clock, set here through the scripted interface. Shuffles draw from the same
 * series, so a restart repeats them too, and any extra draw shifts everything after it.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "common/period_state.h"
#include "common/random_series.h"
#include "common/scripted_ui.h"
#include "common/vb_random.h"
#include "support/module_state.h"

namespace {

TEST(RndGenerator, FollowsTheClassicSeries) {
  // The first draws of a fresh generator and of Rnd(-1) are the classic ones.
  vb::RndGenerator g;
  EXPECT_FLOAT_EQ(g.rnd(), 0.7055475f);
  EXPECT_FLOAT_EQ(g.rnd(), 0.5334240f);
  // An argument of 0 repeats the last number without moving on, so the next call gives the third
  // draw.
  EXPECT_FLOAT_EQ(g.rnd(0), 0.5334240f);
  EXPECT_FLOAT_EQ(g.rnd(), 0.5795186f);
  EXPECT_FLOAT_EQ(g.rnd(-1), 0.2240070f);
}

TEST(RndGenerator, RandomizeAloneKeepsTheLowByte) {
  vb::RndGenerator a, b;
  // One draw puts the two generators in different states before they get the same seed.
  a.rnd();
  a.randomize(-3);
  b.randomize(-3);
  EXPECT_NE(a.state(), b.state());
  // The seed replaces only the upper 16 of the 24 state bits; the low byte still depends on
  // earlier draws, so the same seed alone does not repeat a series.
  EXPECT_EQ(a.state() & 0xFFFF00, b.state() & 0xFFFF00);
}

std::vector<float> draws(int n) {
  std::vector<float> v;
  for (int i = 0; i < n; ++i) v.push_back(common::MyRnd());
  return v;
}

class RandomSeries : public testing::Test {
 protected:
  void SetUp() override { testsupport::resetAllState(); }
  void TearDown() override { testsupport::resetAllState(); }
  ui::ScopedScriptedUi m_ui;
};

TEST_F(RandomSeries, NegativeSeriesRepeatsTheSameDraws) {
  model::period().RND_SEED = -5;
  common::MyRandomize();
  const std::vector<float> first = draws(50);
  draws(7);  // other draws in between do not matter
  common::MyRandomize();
  EXPECT_EQ(draws(50), first);
  for (float f : first) {
    EXPECT_GE(f, 0.0f);
    EXPECT_LT(f, 1.0f);
  }
  // A stepped series draws differently, and repeats in its turn.
  model::period().RND_SEED = -6;
  common::MyRandomize();
  const std::vector<float> stepped = draws(50);
  EXPECT_NE(stepped, first);
  common::MyRandomize();
  EXPECT_EQ(draws(50), stepped);
}

TEST_F(RandomSeries, ZeroOrPositiveSeriesSeedsFromTheClock) {
  for (int32_t series : {0, 1}) {
    model::period().RND_SEED = series;
    m_ui->clockMs = 1000;
    common::MyRandomize();
    const std::vector<float> first = draws(20);
    // One minute later, the same series number must give other draws.
    m_ui->clockMs = 61'000;
    common::MyRandomize();
    EXPECT_NE(draws(20), first) << "series " << series;
  }
}

TEST_F(RandomSeries, ShufflesAreRepeatableAndUseFourDrawsPerElement) {
  model::period().RND_SEED = -1;
  common::MyRandomize();
  std::array<int16_t, 11> a{};
  common::RandomPermutation(a, 10);
  // Remembers the draw right after the shuffle, to measure below how many draws the shuffle used.
  const float after = common::MyRnd();

  common::MyRandomize();
  std::array<int16_t, 11> b{};
  common::RandomPermutation(b, 10);
  EXPECT_EQ(a, b);
  EXPECT_EQ(a[0], 0);
  // Sorting a copy shows that every value from 1 to 10 occurs exactly once.
  std::array<int16_t, 11> sorted = a;
  std::sort(sorted.begin() + 1, sorted.end());
  for (int16_t i = 1; i <= 10; ++i) EXPECT_EQ(sorted[i], i);

  // Exactly 4n draws: the draw after the shuffle is the 41st of the series.
  common::MyRandomize();
  // Four draws for each of the 10 elements.
  draws(40);
  EXPECT_EQ(common::MyRnd(), after);
}

TEST_F(RandomSeries, ShuffleOfLongsTouchesOnlyOneToN) {
  model::period().RND_SEED = -2;
  common::MyRandomize();
  // 99 and 77 stand just outside positions 1 to 4 and reveal a write beyond the range.
  std::vector<int32_t> v = {99, 10, 20, 30, 40, 77};
  common::RandomShuffle(v, 4);
  EXPECT_EQ(v[0], 99);
  EXPECT_EQ(v[5], 77);
  std::vector<int32_t> mid(v.begin() + 1, v.begin() + 5);
  std::sort(mid.begin(), mid.end());
  EXPECT_EQ(mid, (std::vector<int32_t>{10, 20, 30, 40}));
}

TEST_F(RandomSeries, SmallPermutations) {
  std::array<int16_t, 3> a{5, 5, 5};
  // A length of 1 sets only index 1; the length 0 below leaves the array as it is.
  common::RandomPermutation(a, 1);
  EXPECT_EQ(a, (std::array<int16_t, 3>{5, 1, 5}));
  common::RandomPermutation(a, 0);
  EXPECT_EQ(a, (std::array<int16_t, 3>{5, 1, 5}));
}

}  // namespace
