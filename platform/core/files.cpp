// Files and folders.
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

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
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return 0;
  return std::fclose(f) == 0 ? 1 : 0;
}

int file_type(const Text& path) {
  struct stat st{};
  if (path.empty() || ::stat(path.c_str(), &st) != 0) return 0;
  if (S_ISDIR(st.st_mode)) return 2;
  return 1;
}

Text settings_dir() {
  Text base;
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && xdg[0] == '/') {  // a relative value is to be ignored
    base = xdg;
  } else {
    const char* home = std::getenv("HOME");
    if (!home || !home[0]) {
      const passwd* pw = ::getpwuid(::getuid());
      home = pw && pw->pw_dir ? pw->pw_dir : "/tmp";
    }
    base = Text(home) + "/.local/share";
  }
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  return base + "/VA_01demo/";
}
