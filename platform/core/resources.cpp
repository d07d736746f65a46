// Named blocks of data embedded in the executable, opened like files.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <map>
#include <string_view>

#include "platform/core/streams_internal.h"
#include "platform/platform.h"

namespace {
struct Block {
  const unsigned char* data;
  std::size_t size;
};
std::map<std::string, Block, std::less<>>& registry() {
  static std::map<std::string, Block, std::less<>> blocks;
  return blocks;
}
constexpr std::string_view kPrefix = "incbin::";
}  // namespace

void incbin_register(const Text& name, const void* data, std::size_t size) {
  registry()[name] = Block{static_cast<const unsigned char*>(data), size};
}

bool read_resource(const Text& path, std::vector<unsigned char>& out) {
  out.clear();
  if (path.compare(0, kPrefix.size(), kPrefix) == 0) {
    auto it = registry().find(std::string_view(path).substr(kPrefix.size()));
    if (it == registry().end() || (it->second.data == nullptr && it->second.size > 0)) return false;
    out.assign(it->second.data, it->second.data + it->second.size);
    return true;
  }
  return core::read_regular_file(path, out, SIZE_MAX);
}

namespace core {
bool read_regular_file(const Text& path, std::vector<unsigned char>& out, std::size_t cap) {
  out.clear();
  if (path.empty()) {
    errno = ENOENT;
    return false;
  }
  // Opened without blocking, so a pipe under the name cannot hold the game
  // up, and read only once it proves a regular file: a pipe, a device (a
  // link to /dev/zero never ends) or a folder has no bytes to give.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st{};
  int failure = 0;
  if (::fstat(fd, &st) != 0) {
    failure = errno;
  } else if (!S_ISREG(st.st_mode)) {
    failure = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
  } else {
    // Read straight into the result: the size the file says, then in steps
    // while it keeps giving more (it may grow while it is read).
    std::size_t have = 0;
    out.resize(std::min(static_cast<std::size_t>(std::max<off_t>(st.st_size, 0)) + 1, cap));
    while (have < cap) {
      if (have == out.size()) out.resize(std::min(cap, out.size() + 65536));
      const ssize_t n = ::read(fd, out.data() + have, out.size() - have);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        failure = errno;
        break;
      }
      if (n == 0) break;
      have += static_cast<std::size_t>(n);
    }
    out.resize(have);
  }
  ::close(fd);
  if (failure != 0) {
    out.clear();
    errno = failure;
    return false;
  }
  return true;
}
}  // namespace core
