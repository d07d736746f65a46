// Files and folders.
#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "platform/core/backend.h"
#include "platform/core/core_controls.h"
#include "platform/platform.h"

namespace {
bool is_folder(const Text& path) {
  struct stat st{};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool make_one(const Text& path) { return ::mkdir(path.c_str(), 0755) == 0 || (errno == EEXIST && is_folder(path)); }
}  // namespace

int change_dir(const Text& path) { return !path.empty() && ::chdir(path.c_str()) == 0 ? 1 : 0; }

int create_dir(const Text& path, int recurse) {
  if (path.empty()) return 0;
  if (recurse) {
    // Each parent in turn, from the first component.
    for (std::size_t pos = path.find('/', 1); pos != Text::npos; pos = path.find('/', pos + 1)) {
      Text parent = path.substr(0, pos);
      if (!parent.empty() && parent.back() != '/' && !make_one(parent)) return 0;
    }
  }
  return make_one(path) ? 1 : 0;
}

int create_file(const Text& path) {
  if (path.empty()) return 0;
  // Opened without blocking and emptied only once it proves a regular file:
  // a pipe with no reader or a device under the name is left alone.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) return 0;
  struct stat st{};
  int failure = 0;
  if (::fstat(fd, &st) != 0)
    failure = errno;
  else if (!S_ISREG(st.st_mode))
    failure = EINVAL;
  else if (::ftruncate(fd, 0) != 0)
    failure = errno;
  if (::close(fd) != 0 && failure == 0) failure = errno;
  if (failure != 0) errno = failure;
  return failure == 0 ? 1 : 0;
}

namespace core {
void ignore_file_size_signal() {
  struct sigaction current{};
  if (::sigaction(SIGXFSZ, nullptr, &current) == 0 && (current.sa_flags & SA_SIGINFO) == 0 &&
      current.sa_handler == SIG_DFL)
    ::signal(SIGXFSZ, SIG_IGN);
}
}  // namespace core

int file_type(const Text& path) {
  struct stat st{};
  if (path.empty() || ::stat(path.c_str(), &st) != 0) return 0;
  if (S_ISDIR(st.st_mode)) return 2;
  return 1;
}

namespace {
// Stands in for the password database's home folder in tests ("" asks the database).
Text account_home_override;

Text account_home() {
  if (!account_home_override.empty()) return account_home_override;
  const passwd* pw = ::getpwuid(::getuid());
  return pw && pw->pw_dir ? Text(pw->pw_dir) : Text();
}

bool absolute(const char* path) { return path && path[0] == '/'; }

Text without_trailing_slashes(Text path) {
  while (!path.empty() && path.back() == '/') path.pop_back();
  return path;
}

Text resolve_settings_dir(const char* xdg, const char* home) {
  if (absolute(xdg)) return without_trailing_slashes(xdg) + "/VA_01demo/";  // a relative value is to be ignored
  // A relative HOME would be taken from whatever folder is current at each
  // access, so it counts as no HOME at all.
  Text dir = absolute(home) ? Text(home) : account_home();
  if (dir.empty() || dir[0] != '/') dir = "/tmp";
  return without_trailing_slashes(dir) + "/.local/share/VA_01demo/";
}
}  // namespace

namespace core {
void set_account_home(const Text& dir) { account_home_override = dir; }
}  // namespace core

Text settings_dir() {
  // Resolved once to an absolute path; the two variables are kept with it so
  // a change to them (only tests make one) resolves again.
  struct Resolved {
    bool done = false;
    Text xdg, home, override_, dir;
    bool xdgSet = false, homeSet = false;
  };
  static Resolved cache;
  const char* xdg = std::getenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  const bool same = cache.done && cache.xdgSet == (xdg != nullptr) && cache.homeSet == (home != nullptr) &&
                    (!xdg || cache.xdg == xdg) && (!home || cache.home == home) &&
                    cache.override_ == account_home_override;
  if (!same) {
    cache.done = true;
    cache.xdgSet = xdg != nullptr;
    cache.homeSet = home != nullptr;
    cache.xdg = xdg ? xdg : "";
    cache.home = home ? home : "";
    cache.override_ = account_home_override;
    cache.dir = resolve_settings_dir(xdg, home);
  }
  return cache.dir;
}
