/*
 * Seeds and draws from the one generator in the shell state. The shuffles take their numbers from
 * MyRnd as well, so adding, dropping or reordering a draw changes every later result of a fixed
 * series.
 */
#include "common/random_series.h"

#include <cassert>
#include <utility>

#include "common/period_state.h"
#include "common/shell_state.h"
#include "common/ui_services.h"
#include "common/vb_math.h"
#include "common/vb_random.h"

namespace common {

void MyRandomize() {
  vb::RndGenerator& g = shell::state().Rnd;
  const int32_t series = model::period().RND_SEED;
  if (series < 0) {
    // The negative argument resets the generator; seeding alone would build on its present state
    // and not repeat the series.
    g.rnd(-1.0f);
    g.randomize(series);
  } else {
    // The clock as the seconds since midnight, in Single like the system timer.
    const float timer =
        static_cast<float>(ui::services().now().time().msecsSinceStartOfDay()) / 1000.0f;
    g.randomize(timer);
  }
}

float MyRnd() { return shell::state().Rnd.rnd(); }

namespace {

template <typename T>
void shuffle(std::span<T> a, T n) {
  // Element 0 is not used, so the span needs n + 1 elements. An n of 0 or less exchanges nothing.
  assert(n < static_cast<T>(a.size()) || n <= 0);
  for (int64_t i = 0; i < 2 * static_cast<int64_t>(n); ++i) {
    // Single arithmetic, as the draws are Single.
    const auto p = static_cast<size_t>(vb::Int(static_cast<float>(n) * MyRnd())) + 1;
    // With n = 10 a draw of 0.37 gives Int(3.7) + 1 = 4. Both draws may hit the same element, and
    // the exchange then changes nothing.
    const auto q = static_cast<size_t>(vb::Int(static_cast<float>(n) * MyRnd())) + 1;
    std::swap(a[p], a[q]);
  }
}

}  // namespace

void RandomPermutation(std::span<int16_t> a, int16_t n) {
  for (int16_t i = 1; i <= n; ++i) a[i] = i;
  RandomShuffleInt(a, n);
}

void RandomShuffleInt(std::span<int16_t> a, int16_t n) { shuffle<int16_t>(a, n); }
void RandomShuffle(std::span<int32_t> a, int32_t n) { shuffle<int32_t>(a, n); }

}  // namespace common
