// Text streams: reading streams hold their whole data (a file, an embedded
// block or an HTTP body); writing streams go to a temporary file beside the
// target that replaces it only when everything has been written.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

#include "platform/core/core_controls.h"
#include "platform/core/streams_internal.h"
#include "platform/platform.h"

namespace {
struct Stream {
  bool writing = false;
  std::vector<unsigned char> data;  // reading
  std::size_t pos = 0;
  std::FILE* file = nullptr;  // writing
  Text tempPath, targetPath;
  bool failed = false;
  int writeError = 0;  // errno of the failed write
};

std::map<int, Stream>& streams() {
  static std::map<int, Stream> table;
  return table;
}
int next_handle = 1;

Stream* find(int handle) {
  auto it = streams().find(handle);
  return it == streams().end() ? nullptr : &it->second;
}

int add(Stream s) {
  int h = next_handle++;
  streams().emplace(h, std::move(s));
  return h;
}
}  // namespace

namespace core {
int stream_from_bytes(std::vector<unsigned char> data) {
  Stream s;
  s.data = std::move(data);
  return add(std::move(s));
}
}  // namespace core

int open_file_read(const Text& path) {
  std::vector<unsigned char> data;
  const bool embedded = path.compare(0, 8, "incbin::") == 0;
  if (!(embedded ? read_resource(path, data) : core::read_regular_file(path, data, core::kTextFileCap))) return 0;
  return core::stream_from_bytes(std::move(data));
}

namespace {
constexpr char kTempMark[] = ".tmp.";
constexpr std::size_t kTempMarkLength = sizeof kTempMark - 1;
constexpr std::size_t kTempUnique = 6;  // the letters and digits mkstemp puts in place of XXXXXX

// "." + name + ".tmp." + six letters or digits: the name a write in progress
// has.
bool is_temp_name(const std::string& entry) {
  const std::size_t tail = kTempMarkLength + kTempUnique;
  if (entry.size() < 2 + tail || entry[0] != '.') return false;
  if (entry.compare(entry.size() - tail, kTempMarkLength, kTempMark) != 0) return false;
  for (std::size_t i = entry.size() - kTempUnique; i < entry.size(); ++i)
    if (!((entry[i] >= '0' && entry[i] <= '9') || (entry[i] >= 'A' && entry[i] <= 'Z') || (entry[i] >= 'a' && entry[i] <= 'z')))
      return false;
  return true;
}

// A write that was cut off (a crash, a kill, a full disk) leaves its
// temporary file behind; the next write in the folder removes them. Those of
// streams still open here are writes in progress and stay.
void remove_stale_temps(const Text& folder) {
  DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
  if (!dir) return;
  std::vector<Text> stale;
  while (const dirent* e = ::readdir(dir)) {
    const std::string entry = e->d_name;
    if (!is_temp_name(entry)) continue;
    const Text path = folder + entry;
    bool ours = false;
    for (const auto& [handle, s] : streams()) ours = ours || (s.writing && s.tempPath == path);
    struct stat st{};
    if (!ours && ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) stale.push_back(path);
  }
  ::closedir(dir);
  for (const Text& path : stale) ::unlink(path.c_str());
}
}  // namespace

int open_file_write(const Text& path) {
  if (path.empty() || path.back() == '/') {
    errno = EINVAL;
    return 0;
  }
  struct stat st{};
  if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
    errno = EISDIR;
    return 0;
  }
  const std::size_t slash = path.rfind('/');
  const Text folder = slash == Text::npos ? Text() : path.substr(0, slash + 1);
  const Text name = slash == Text::npos ? path : path.substr(slash + 1);
  remove_stale_temps(folder);
  Text temp = folder + "." + name + kTempMark + "XXXXXX";
  int fd = ::mkstemp(temp.data());
  if (fd < 0) return 0;
  // A file made by mkstemp is private; give it the mode a new file gets.
  mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd, 0666 & ~mask);
  Stream s;
  s.writing = true;
  s.file = ::fdopen(fd, "wb");
  if (!s.file) {
    const int failure = errno;
    ::close(fd);
    ::unlink(temp.c_str());
    errno = failure;
    return 0;
  }
  s.tempPath = temp;
  s.targetPath = path;
  return add(std::move(s));
}

int open_stream_write(const Text& url) { return open_stream_read(url); }

Text stream_read_line(int stream) {
  Stream* s = find(stream);
  if (!s || s->writing || s->pos >= s->data.size()) return {};  // (empty data may have no pointer at all)
  // A line ends at LF or at a NUL byte; either is used up, so the bytes after
  // it start the next line.
  const unsigned char* const begin = s->data.data() + s->pos;
  const std::size_t left = s->data.size() - s->pos;
  const void* lf = std::memchr(begin, '\n', left);
  const std::size_t toLf = lf ? static_cast<std::size_t>(static_cast<const unsigned char*>(lf) - begin) : left;
  const void* nul = std::memchr(begin, '\0', toLf);
  const std::size_t length = nul ? static_cast<std::size_t>(static_cast<const unsigned char*>(nul) - begin) : toLf;
  // The bytes between carriage returns, in runs.
  Text line;
  line.reserve(length);
  for (std::size_t at = 0; at < length;) {
    const void* cr = std::memchr(begin + at, '\r', length - at);
    const std::size_t run = cr ? static_cast<std::size_t>(static_cast<const unsigned char*>(cr) - begin) - at : length - at;
    line.append(reinterpret_cast<const char*>(begin + at), run);
    at += run + (cr ? 1 : 0);
  }
  s->pos += length < left ? length + 1 : length;
  return line;
}

void stream_write_line(int stream, const Text& text) {
  Stream* s = find(stream);
  if (!s || !s->writing || s->failed) return;
  if (std::fwrite(text.data(), 1, text.size(), s->file) != text.size() || std::fwrite("\r\n", 1, 2, s->file) != 2) {
    s->failed = true;
    s->writeError = errno != 0 ? errno : EIO;
  }
}

int stream_eof(int stream) {
  Stream* s = find(stream);
  if (!s) return 1;
  if (s->writing) return 0;
  return s->pos >= s->data.size() ? 1 : 0;
}

int stream_close(int stream) {
  auto it = streams().find(stream);
  if (it == streams().end()) return 0;
  Stream s = std::move(it->second);
  streams().erase(it);
  if (!s.writing) return 1;
  // The first failure is the one errno reports.
  int failure = s.failed ? s.writeError : 0;
  auto step = [&failure](bool ok) {
    if (!ok && failure == 0) failure = errno != 0 ? errno : EIO;
  };
  step(std::fflush(s.file) == 0);
  step(::fsync(::fileno(s.file)) == 0);
  step(std::fclose(s.file) == 0);
  if (failure == 0) step(::rename(s.tempPath.c_str(), s.targetPath.c_str()) == 0);
  if (failure == 0) return 1;
  ::unlink(s.tempPath.c_str());
  errno = failure;
  return 0;
}

void print_line(const Text& text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}
