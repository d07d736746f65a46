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

// The state runs over 1 .. modulus - 1; these are its 0-based rank.
constexpr int64_t kStates = kModulus - 1;
int64_t next_rank() { return next_state() - 1; }
}  // namespace

void seed_random(int seed) {
  int64_t s = static_cast<int64_t>(seed) % kModulus;
  if (s < 0) s += kModulus;
  state = s == 0 ? kFallbackSeed : s;
}

int rand_int_range(int a, int b) {
  const int64_t lo = std::min(a, b), hi = std::max(a, b);
  const int64_t span = hi - lo + 1;  // up to 2^32, fits
  // rank * span < 2^31 * 2^32: no overflow, and the offset stays below span.
  const int64_t offset = next_rank() * span / kStates;
  return static_cast<int>(lo + offset);
}

double rand_real_range(double a, double b) {
  return a + (b - a) * (static_cast<double>(next_rank()) / static_cast<double>(kStates));
}
