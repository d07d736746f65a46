// For tests of calls that must never block: the call runs on a thread of its
// own and the test waits for it a bounded time.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <future>
#include <string>

namespace test {

// False when the call has not returned within `seconds`; `unblock` is then
// called so that the thread can end before the test goes on.
inline bool ReturnsWithin(const std::function<void()>& call, double seconds, const std::function<void()>& unblock) {
  auto done = std::async(std::launch::async, call);
  if (done.wait_for(std::chrono::duration<double>(seconds)) == std::future_status::ready) return true;
  unblock();
  done.wait();
  return false;
}

// Lets a reader blocked on opening the pipe at `path` go: a writer opens it.
inline void ReleasePipeReader(const std::string& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
  if (fd >= 0) ::close(fd);
}

}  // namespace test
