// Text streams: reading streams hold their whole data (a file, an embedded
// block or an HTTP body); writing streams go to a temporary file beside the
// target that replaces it only when everything has been written.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>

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
  if (!read_resource(path, data)) return 0;
  return core::stream_from_bytes(std::move(data));
}

int open_file_write(const Text& path) {
  if (path.empty() || path.back() == '/') return 0;
  struct stat st{};
  if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return 0;
  const std::size_t slash = path.rfind('/');
  const Text folder = slash == Text::npos ? Text() : path.substr(0, slash + 1);
  const Text name = slash == Text::npos ? path : path.substr(slash + 1);
  Text temp = folder + "." + name + ".tmp.XXXXXX";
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
    ::close(fd);
    ::unlink(temp.c_str());
    return 0;
  }
  s.tempPath = temp;
  s.targetPath = path;
  return add(std::move(s));
}

int open_stream_write(const Text& url) { return open_stream_read(url); }

Text stream_read_line(int stream) {
  Stream* s = find(stream);
  if (!s || s->writing) return {};
  Text line;
  while (s->pos < s->data.size()) {
    unsigned char c = s->data[s->pos++];
    if (c == '\n') break;
    if (c != '\r') line.push_back(static_cast<char>(c));
  }
  return line;
}

void stream_write_line(int stream, const Text& text) {
  Stream* s = find(stream);
  if (!s || !s->writing || s->failed) return;
  if (std::fwrite(text.data(), 1, text.size(), s->file) != text.size() || std::fwrite("\r\n", 1, 2, s->file) != 2)
    s->failed = true;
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
  bool ok = !s.failed;
  ok = std::fflush(s.file) == 0 && ok;
  ok = ::fsync(::fileno(s.file)) == 0 && ok;
  ok = std::fclose(s.file) == 0 && ok;
  if (ok) ok = ::rename(s.tempPath.c_str(), s.targetPath.c_str()) == 0;
  if (!ok) ::unlink(s.tempPath.c_str());
  return ok ? 1 : 0;
}

void print_line(const Text& text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}
