// Files written whole or not at all, and the clean-up of what cut-off writes
// leave behind.
//
// Two copies of the game may save into one folder at the same time, so a
// temporary file this process did not make may be another copy's write in
// progress. Every writer holds an exclusive flock on its temporary file from
// the moment it exists until it has been renamed or removed; the clean-up
// removes only temporary files it can lock without waiting. Those are the
// files of writers that have ended: the kernel drops a flock with the last
// descriptor of its open file, however the process ended. The descriptors
// are close-on-exec, so a program started meanwhile cannot keep a dead
// writer's file locked. This process's own files in progress are passed
// over without being opened: where flock is emulated by record locks (NFS)
// the lock does not keep this process out, and a close would drop it.
#include "platform/core/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <set>
#include <utility>
#include <vector>

#include "platform/core/backend.h"
#include "platform/core/core_controls.h"

namespace {
constexpr char kTempMark[] = ".tmp.";
constexpr std::size_t kTempMarkLength = sizeof kTempMark - 1;
constexpr std::size_t kTempUnique = 6;  // the letters and digits mkostemp puts in place of XXXXXX
constexpr int kMaxLinks = 40;           // as many as the kernel follows in one path
constexpr int kTempAttempts = 100;

void (*temp_file_made_hook)(const std::string& temp) = nullptr;

// The temporary files of this process's writes in progress.
std::set<Text>& own_temps() {
  static std::set<Text> paths;
  return paths;
}

// "." + name + ".tmp." + six letters or digits: the name a write in progress
// has.
bool is_temp_name(const std::string& entry) {
  const std::size_t tail = kTempMarkLength + kTempUnique;
  if (entry.size() < 2 + tail || entry[0] != '.') return false;
  if (entry.compare(entry.size() - tail, kTempMarkLength, kTempMark) != 0) return false;
  for (std::size_t i = entry.size() - kTempUnique; i < entry.size(); ++i) {
    const char c = entry[i];
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
  }
  return true;
}

Text temp_prefix(const Text& name) { return "." + name + kTempMark; }

// "" for a bare name, else everything up to and with the last slash.
Text folder_of(const Text& path) {
  const std::size_t slash = path.rfind('/');
  return slash == Text::npos ? Text() : path.substr(0, slash + 1);
}

bool same_file(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Removes the temporary file at `path` unless a writer holds it. It is
// removed only while this process holds its lock and the name still names
// the file locked: another clean-up may have removed it first, and a new
// writer may have made a file of the same name since.
void remove_if_abandoned(const Text& path) {
  struct stat named{};
  if (::lstat(path.c_str(), &named) != 0 || !S_ISREG(named.st_mode)) return;
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return;
  struct stat locked{}, now{};
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &locked) == 0 && S_ISREG(locked.st_mode) &&
      ::lstat(path.c_str(), &now) == 0 && same_file(now, locked))
    ::unlink(path.c_str());
  ::close(fd);
}

// A write that was cut off (a crash, a kill, a full disk) leaves its
// temporary file behind; the next write in the folder removes it. With
// `onlyOf` set, only the temporary files of that one file are removed.
void remove_stale_temps(const Text& folder, const Text& onlyOf) {
  DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
  if (!dir) return;
  const Text prefix = onlyOf.empty() ? Text() : temp_prefix(onlyOf);
  std::vector<Text> names;
  while (const dirent* e = ::readdir(dir)) {
    const std::string entry = e->d_name;
    if (!is_temp_name(entry)) continue;
    const bool ofThatFile = entry.size() == prefix.size() + kTempUnique && entry.compare(0, prefix.size(), prefix) == 0;
    if (!prefix.empty() && !ofThatFile) continue;
    names.push_back(entry);
  }
  ::closedir(dir);
  for (const Text& name : names)
    if (own_temps().count(folder + name) == 0) remove_if_abandoned(folder + name);
}

// The file a write to `path` replaces: the end of any chain of symbolic
// links (a relative link is taken from its own folder), which need not exist
// yet. A pipe or device at a link's end is not the game's to replace, so
// then the link itself is, as a pipe or device under the name itself is.
bool write_target(const Text& path, Text& target) {
  target = path;
  for (int links = 0;; ++links) {
    struct stat st{};
    if (::lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) break;
    if (links == kMaxLinks) {
      errno = ELOOP;
      return false;
    }
    std::vector<char> text(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1);
    ssize_t n = 0;
    while ((n = ::readlink(target.c_str(), text.data(), text.size())) >= static_cast<ssize_t>(text.size()))
      text.resize(text.size() * 2);
    if (n <= 0) {
      if (n == 0) errno = ENOENT;
      return false;
    }
    const Text next(text.data(), static_cast<std::size_t>(n));
    target = next[0] == '/' ? next : folder_of(target) + next;
  }
  struct stat st{};
  if (::stat(target.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) {
      errno = EISDIR;
      return false;
    }
    if (!S_ISREG(st.st_mode)) target = path;
  }
  if (target.back() == '/') {  // a link to "name/" leads to a folder that is not there
    errno = EISDIR;
    return false;
  }
  return true;
}

// The permissions the new file gets: the old file's, else those a new file
// gets.
mode_t mode_for(const Text& target) {
  struct stat st{};
  if (::stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return st.st_mode & 0777;
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}
}  // namespace

namespace core {

void set_temp_file_made_hook(void (*hook)(const std::string& temp)) { temp_file_made_hook = hook; }

AtomicFile::AtomicFile(AtomicFile&& other) noexcept { *this = std::move(other); }

AtomicFile& AtomicFile::operator=(AtomicFile&& other) noexcept {
  if (this != &other) {
    abandon();
    file_ = std::exchange(other.file_, nullptr);
    lockFd_ = std::exchange(other.lockFd_, -1);
    temp_ = std::move(other.temp_);
    target_ = std::move(other.target_);
    other.temp_.clear();
    other.target_.clear();
  }
  return *this;
}

AtomicFile::~AtomicFile() { abandon(); }

bool AtomicFile::open(const Text& path) {
  abandon();
  ignore_file_size_signal();
  if (path.empty() || path.back() == '/') {
    errno = EINVAL;
    return false;
  }
  Text target;
  if (!write_target(path, target)) return false;
  const Text folder = folder_of(target);
  const Text name = target.substr(folder.size());
  // The folder the game writes in is cleaned of every write cut off there;
  // a folder a link leads into holds other people's files, and there only
  // this file's own are removed.
  remove_stale_temps(folder_of(path), Text());
  if (folder != folder_of(path)) remove_stale_temps(folder, name);
  const mode_t mode = mode_for(target);

  for (int attempt = 0; attempt < kTempAttempts; ++attempt) {
    Text temp = folder + temp_prefix(name) + "XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return false;
    if (temp_file_made_hook) temp_file_made_hook(temp);
    // Locked at once. A clean-up that came between the making and the lock
    // may have taken the name away (it removes only what it holds locked),
    // so once the lock is held the name must still be this file's; else a
    // new one is made. A file system without flock leaves the file
    // unlocked, and nothing there is ever locked enough to be cleaned up.
    int lock = 0;
    while ((lock = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    struct stat mine{}, named{};
    if ((lock != 0 && errno == EWOULDBLOCK) || ::fstat(fd, &mine) != 0 || ::lstat(temp.c_str(), &named) != 0 ||
        !same_file(mine, named)) {
      ::close(fd);
      continue;
    }
    ::fchmod(fd, mode);
    // The stream has a descriptor of its own, so closing it reports its
    // errors while the lock stays until the rename.
    const int writeFd = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    std::FILE* f = writeFd < 0 ? nullptr : ::fdopen(writeFd, "wb");
    if (!f) {
      const int failure = errno;
      if (writeFd >= 0) ::close(writeFd);
      ::unlink(temp.c_str());
      ::close(fd);
      errno = failure;
      return false;
    }
    own_temps().insert(temp);
    file_ = f;
    lockFd_ = fd;
    temp_ = std::move(temp);
    target_ = std::move(target);
    return true;
  }
  errno = EWOULDBLOCK;
  return false;
}

bool AtomicFile::commit() {
  if (!file_) {
    errno = EBADF;
    return false;
  }
  // The first failure is the one errno reports.
  int failure = 0;
  auto step = [&failure](bool ok, int otherwise) {
    if (!ok && failure == 0) failure = errno != 0 ? errno : otherwise;
  };
  errno = 0;
  step(std::ferror(file_) == 0, EIO);
  step(std::fflush(file_) == 0, EIO);
  step(::fsync(::fileno(file_)) == 0, EIO);
  step(std::fclose(file_) == 0, EIO);
  file_ = nullptr;
  if (failure == 0) step(::rename(temp_.c_str(), target_.c_str()) == 0, EIO);
  if (failure != 0) ::unlink(temp_.c_str());
  release();
  if (failure == 0) return true;
  errno = failure;
  return false;
}

void AtomicFile::abandon() {
  const int saved = errno;
  if (file_) std::fclose(file_);
  file_ = nullptr;
  if (lockFd_ >= 0) ::unlink(temp_.c_str());
  release();
  errno = saved;
}

void AtomicFile::release() {
  if (lockFd_ >= 0) {
    own_temps().erase(temp_);
    ::close(lockFd_);
  }
  lockFd_ = -1;
  temp_.clear();
  target_.clear();
}

}  // namespace core
