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

// "" when there is no home to keep the folder in. There is no shared
// fallback: any user could make such a folder first and so choose, through
// links planted in it, what the player's saves overwrite.
Text resolve_settings_dir(const char* xdg, const char* home) {
  if (absolute(xdg)) return without_trailing_slashes(xdg) + "/VA_01demo/";  // a relative value is to be ignored
  // A relative HOME would be taken from whatever folder is current at each
  // access, so it counts as no HOME at all.
  Text dir = absolute(home) ? Text(home) : account_home();
  if (dir.empty() || dir[0] != '/') return {};
  return without_trailing_slashes(dir) + "/.local/share/VA_01demo/";
}

bool trusted_owner(uid_t owner) { return owner == ::geteuid() || owner == 0; }

enum class Trust { Yes, SoFar, No };

// Whether another user can choose what is in the folder: it, or a folder
// above it, belongs to someone else (a link on the way too), or anyone may
// change it (a shared folder such as /tmp is fine only with its sticky bit,
// which keeps others from moving what the player made in it). Folders still
// to be made count as the player's own (SoFar). A folder that cannot be
// looked at is left to the write that fails there and says why.
Trust folder_trust(const Text& folder, Text& why) {
  const Text path = without_trailing_slashes(folder);
  for (std::size_t end = 0; end != Text::npos;) {
    end = path.find('/', end + 1);
    const Text shown = end == Text::npos ? path : path.substr(0, end);
    struct stat st{};
    if (::lstat(shown.c_str(), &st) != 0) return Trust::SoFar;
    if (S_ISLNK(st.st_mode)) {
      if (!trusted_owner(st.st_uid)) {
        why = "\"" + shown + "\" is a link of another user's";
        return Trust::No;
      }
      if (::stat(shown.c_str(), &st) != 0) return Trust::SoFar;
    }
    if (!S_ISDIR(st.st_mode)) return Trust::SoFar;
    if (!trusted_owner(st.st_uid)) {
      why = "\"" + shown + "\" belongs to another user";
      return Trust::No;
    }
    if ((st.st_mode & S_IWOTH) != 0 && (st.st_mode & S_ISVTX) == 0) {
      why = "any user may change \"" + shown + "\"";
      return Trust::No;
    }
  }
  return Trust::Yes;
}
}  // namespace

namespace core {
void set_account_home(const Text& dir) { account_home_override = dir; }
}  // namespace core

namespace {
struct Resolved {
  bool done = false;
  Text xdg, home, override_;
  bool xdgSet = false, homeSet = false;
  Text path;     // where the folder is, "" with no home
  bool trusted = false;  // the whole folder exists and is the player's: no need to look again
  Text refusal;  // why no folder is used, "" while one is
};

Resolved& resolved_settings_dir() {
  // Resolved once to an absolute path; the two variables are kept with it so
  // a change to them (only tests make one) resolves again.
  static Resolved cache;
  const char* xdg = std::getenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  const bool same = cache.done && cache.xdgSet == (xdg != nullptr) && cache.homeSet == (home != nullptr) &&
                    (!xdg || cache.xdg == xdg) && (!home || cache.home == home) &&
                    cache.override_ == account_home_override;
  if (!same) {
    cache = Resolved{};
    cache.done = true;
    cache.xdgSet = xdg != nullptr;
    cache.homeSet = home != nullptr;
    cache.xdg = xdg ? xdg : "";
    cache.home = home ? home : "";
    cache.override_ = account_home_override;
    cache.path = resolve_settings_dir(xdg, home);
    if (cache.path.empty())
      cache.refusal = "no home folder (HOME and XDG_DATA_HOME are not absolute paths and the account has none)";
  }
  // Looked at again until the whole folder stands and proves the player's:
  // a folder that start-up makes in a place found sound is the player's too,
  // and once every folder on the way is, no one else can change that.
  if (!cache.path.empty() && !cache.trusted && cache.refusal.empty()) {
    Text why;
    const Trust trust = folder_trust(cache.path, why);
    if (trust == Trust::No) cache.refusal = why;
    cache.trusted = trust == Trust::Yes;
  }
  return cache;
}
}  // namespace

Text settings_dir() {
  const Resolved& r = resolved_settings_dir();
  return r.refusal.empty() ? r.path : Text();
}

Text settings_dir_refusal() {
  const Resolved& r = resolved_settings_dir();
  if (r.refusal.empty() || r.path.empty()) return r.refusal;
  return "\"" + r.path + "\" is not safe to keep files in: " + r.refusal;
}
