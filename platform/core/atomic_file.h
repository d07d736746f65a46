// A file written whole or not at all: the bytes go to a temporary file
// beside the file they replace, ".<name>.tmp.XXXXXX", which takes the file's
// name only when everything has reached the disk. Shared by the write
// streams and the screenshot writer.
#pragma once

#include <cstdio>

#include "platform/platform.h"

namespace core {

class AtomicFile {
 public:
  AtomicFile() = default;
  AtomicFile(AtomicFile&& other) noexcept;
  AtomicFile& operator=(AtomicFile&& other) noexcept;
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;
  ~AtomicFile();  // an open file that was not committed is abandoned

  // Starts replacing `path`. Through a symbolic link (or a chain of them) the
  // file at the link's end is replaced and the link stays; a link that
  // leads nowhere yet gets its file made. False, with errno set, when no
  // temporary file can be made (ELOOP for links that lead round in a
  // circle, EISDIR for a folder). The new file keeps the permissions of the
  // one it replaces.
  bool open(const Text& path);
  std::FILE* file() const { return file_; }  // nullptr unless open

  // Flushes, syncs and closes the temporary file and gives it the target's
  // name. False, with errno set, when any step fails; the target is then
  // as it was and the temporary file is gone.
  bool commit();
  // Removes the temporary file; the target stays as it was.
  void abandon();

 private:
  void release();

  std::FILE* file_ = nullptr;
  int lockFd_ = -1;  // holds the lock on the temporary file until it is renamed or removed
  Text temp_, target_;
};

}  // namespace core
