// Free-slot search shared by the random-probe spawners: a bounded run of
// random probes (the same draws as an unbounded search whenever it succeeds
// within the bound), then a linear scan onward from the last probe, so a full
// pool is detected and the spawn can be skipped instead of drawing forever.
#pragma once

#include "platform/platform.h"

inline constexpr int kFreeSlotProbes = 64;

// Returns a slot in 0..size-1 for which isAlive(slot) is false, or -1 when
// every slot is alive.
template <class IsAlive>
int FindFreeSlot(int size, IsAlive isAlive) {
  if (size <= 0) return -1;
  int j = 0;
  for (int probe = 0; probe < kFreeSlotProbes; ++probe) {
    j = rand_int_range(0, size - 1);
    if (!isAlive(j)) return j;
  }
  for (int step = 1; step <= size; ++step) {
    int k = (j + step) % size;
    if (!isAlive(k)) return k;
  }
  return -1;
}
