// Scores and counters are added wide and held at the int range, so a very
// long game can never overflow a 32-bit counter (undefined in C++).
#pragma once

#include <climits>

inline int ClampToInt(long long v) {
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return static_cast<int>(v);
}

inline void AddClamped(int& counter, long long amount) {
  counter = ClampToInt(static_cast<long long>(counter) + amount);
}
