#pragma once
// The classic 24-bit random generator: x' = (16598013 x + 12820163) mod 2^24,
// each draw x' / 2^24. Seeding follows Randomize and Rnd(negative), so that
// "Rnd(-1) then Randomize(n)" always restarts the same series.

#include <cstdint>

namespace vb {

class RndGenerator {
 public:
  // Rnd: n < 0 reseeds from the bits of n, then draws; n = 0 repeats the last
  // draw; n > 0 draws the next number.
  float rnd(float n = 1.0f);
  // Randomize(n): mixes the high half of n's bits into the middle 16 bits of
  // the state; the low byte stays, so it alone does not restart a series.
  void randomize(double n);
  uint32_t state() const { return m_state; }

 private:
  float next();
  uint32_t m_state = 0x50000;  // the state at program start
};

}  // namespace vb
