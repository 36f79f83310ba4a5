#pragma once
// The random series of the creation run: seeding from RND_SEED, single draws
// and the shuffles of member and day orders. Every draw goes through the
// process-wide generator, so a negative series repeats the same draws.

#include <cstdint>
#include <span>

namespace common {

// RND_SEED < 0: restart the generator and seed it with the series, so the
// same negative series always gives the same draws; otherwise seed it from
// the clock.
void MyRandomize();
// The next number of the series, in [0, 1).
float MyRnd();

// Elements 1 .. n become 1 .. n, then are shuffled. Element 0 is untouched.
void RandomPermutation(std::span<int16_t> a, int16_t n);
// 2n exchanges of two elements drawn from 1 .. n (two draws per exchange, in
// that order, so a fixed series gives the same order; not a uniform shuffle).
void RandomShuffleInt(std::span<int16_t> a, int16_t n);
void RandomShuffle(std::span<int32_t> a, int32_t n);

}  // namespace common
