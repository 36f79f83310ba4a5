/*
 * Advances and reseeds a 24-bit state, from which each draw is scaled into 0 up to but not
 * including 1.
 */
#include "common/vb_random.h"

#include <bit>

namespace vb {

namespace {
constexpr uint32_t kMask = 0xFFFFFF;
constexpr uint32_t kMultiplier = 16598013;
constexpr uint32_t kIncrement = 12820163;
}  // namespace

float RndGenerator::next() {
  // The 32-bit product may wrap: 2^24 divides 2^32, so the low 24 bits are still right.
  m_state = (m_state * kMultiplier + kIncrement) & kMask;
  return static_cast<float>(m_state) / 16777216.0f;
}

float RndGenerator::rnd(float n) {
  if (n < 0) {
    const uint32_t bits = std::bit_cast<uint32_t>(n);
    // -1.0f has the bits 0xBF800000, which gives state 0x8000BF.
    m_state = (bits + (bits >> 24)) & kMask;
  } else if (n == 0) {
    return static_cast<float>(m_state) / 16777216.0f;
  }
  return next();
}

void RndGenerator::randomize(double n) {
  const uint32_t high = static_cast<uint32_t>(std::bit_cast<uint64_t>(n) >> 32);
  const uint32_t mixed = ((high & 0xFFFF) ^ (high >> 16)) << 8;
  m_state = (m_state & 0xFF) | (mixed & 0xFFFF00);
}

}  // namespace vb
