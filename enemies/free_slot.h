// Random free-slot search that ends on a full range.
#pragma once

#include "platform/platform.h"

// Draws rand(0, size - 1) until a slot whose alive flag is 0 comes up and
// returns it; returns -1 (drawing nothing) when every slot is alive, so a
// spawn into a full pool is skipped instead of searching forever. The random
// sequence is the plain probe's whenever a free slot exists.
template <class AliveArray>
int TakeRandomFreeSlot(const AliveArray& alive, int size) {
  bool anyFree = false;
  for (int j = 0; j < size; ++j) {
    if (alive[j] == 0) { anyFree = true; break; }
  }
  if (!anyFree) return -1;
  for (;;) {
    int j = rand_int_range(0, size - 1);
    if (alive[j] == 0) return j;
  }
}
