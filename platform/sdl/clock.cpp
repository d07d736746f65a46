// The millisecond clock: time since the machine started, suspend included.
#include <time.h>

#include <cstdint>

#include "platform/platform.h"

int uptime_ms() {
  timespec ts;
  clock_gettime(CLOCK_BOOTTIME, &ts);
  uint64_t ms = static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
  // Wraps after 24.8 days of uptime like any 32-bit millisecond counter;
  // differences of nearby readings stay right across the wrap.
  return static_cast<int>(static_cast<uint32_t>(ms));
}
