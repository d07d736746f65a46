// Locks that hold a file still between a read of it and the write that
// replaces it, so that two copies of the game updating one file in turn each
// build on what the other wrote.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <set>
#include <thread>

#include "platform/platform.h"

namespace {
// The descriptors of the locks held, so a stale or made-up handle closes
// nothing else.
std::set<int>& held() {
  static std::set<int> fds;
  return fds;
}

bool same_file(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }
}  // namespace

int lock_file(const Text& path, int waitMs) {
  if (path.empty()) {
    errno = ENOENT;
    return 0;
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs < 0 ? 0 : waitMs);
  for (;;) {
    // Read-only is enough for flock; without blocking, so a pipe under the
    // name holds nothing up. A link is followed: the file it leads to is the
    // one replaced.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return 0;
    struct stat opened{};
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
      ::close(fd);
      return 0;
    }
    int got = 0;
    while ((got = ::flock(fd, LOCK_EX | LOCK_NB)) != 0) {
      if (errno == EINTR) continue;
      // EWOULDBLOCK: another copy holds it; anything else: no locks here.
      if (errno != EWOULDBLOCK || std::chrono::steady_clock::now() >= deadline) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (got != 0) {
      const int error = errno == EWOULDBLOCK ? ETIMEDOUT : errno;
      ::close(fd);
      errno = error;
      return 0;
    }
    // The holder it waited for replaced the file (a save renames a new one
    // over it): a lock on the old one guards nothing, so the new one is
    // locked in its turn, within the same wait.
    struct stat now{};
    if (::stat(path.c_str(), &now) == 0 && same_file(now, opened)) {
      held().insert(fd);
      return fd + 1;
    }
    ::close(fd);
    if (std::chrono::steady_clock::now() >= deadline) {
      errno = ETIMEDOUT;
      return 0;
    }
  }
}

void unlock_file(int lock) {
  const int fd = lock - 1;
  if (held().erase(fd) != 0) ::close(fd);  // closing lets go of the lock
}
