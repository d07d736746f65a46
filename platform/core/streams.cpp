// Text streams: reading streams hold their whole data (a file, an embedded
// block or an HTTP body); writing streams go to a temporary file beside the
// target that replaces it only when everything has been written.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>

#include "platform/core/atomic_file.h"
#include "platform/core/core_controls.h"
#include "platform/core/streams_internal.h"
#include "platform/platform.h"

namespace {
struct Stream {
  bool writing = false;
  std::vector<unsigned char> data;  // reading
  std::size_t pos = 0;
  core::AtomicFile out;  // writing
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

int open_file_write(const Text& path) {
  Stream s;
  s.writing = true;
  if (!s.out.open(path)) return 0;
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
  std::FILE* f = s->out.file();
  if (std::fwrite(text.data(), 1, text.size(), f) != text.size() || std::fwrite("\r\n", 1, 2, f) != 2) {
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
  if (s.failed) {
    s.out.abandon();
    errno = s.writeError;
    return 0;
  }
  return s.out.commit() ? 1 : 0;
}

void print_line(const Text& text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}
