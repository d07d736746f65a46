// The Park-Miller minimal standard generator (multiplier 48271, modulus 2^31 - 1).
#include <algorithm>
#include <cstdint>

#include "platform/platform.h"

namespace {
constexpr int64_t kModulus = 2147483647;  // 2^31 - 1
constexpr int64_t kMultiplier = 48271;
// 0 is the generator's fixed point (every later value would be 0), so a seed
// that reduces to it is replaced by this one.
constexpr int64_t kFallbackSeed = 0x1234;

int64_t state = kFallbackSeed;

int64_t next_state() {
  state = (state * kMultiplier) % kModulus;
  return state;
}

// A real in (0, 1): the state runs over 1 .. modulus - 1.
double next_unit() { return static_cast<double>(next_state()) / static_cast<double>(kModulus); }
}  // namespace

void seed_random(int seed) {
  int64_t s = static_cast<int64_t>(seed) % kModulus;
  if (s < 0) s += kModulus;
  state = s == 0 ? kFallbackSeed : s;
}

int rand_int_range(int a, int b) {
  const int64_t lo = std::min(a, b), hi = std::max(a, b);
  const int64_t span = hi - lo + 1;  // up to 2^32, fits
  int64_t offset = static_cast<int64_t>(next_unit() * static_cast<double>(span));
  offset = std::min(offset, span - 1);
  return static_cast<int>(lo + offset);
}

double rand_real_range(double a, double b) { return a + (b - a) * next_unit(); }
