// Named blocks of data embedded in the executable, opened like files.
#include <cstdio>
#include <map>
#include <string_view>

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
  if (path.empty()) return false;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  unsigned char buf[65536];
  bool ok = true;
  for (;;) {
    std::size_t n = std::fread(buf, 1, sizeof buf, f);
    out.insert(out.end(), buf, buf + n);
    if (n < sizeof buf) {
      ok = !std::ferror(f);  // a folder opens but fails to read
      break;
    }
  }
  std::fclose(f);
  if (!ok) out.clear();
  return ok;
}
