/*
 * Makes temporary folders for the tests and moves whole files in and out as raw bytes. fresh_dir
 * records each folder in a static Cleanup object, whose destructor tries to remove them when the
 * process exits normally.
 */
#include "tests/platform_core/test_support.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace test {
namespace {
struct Cleanup {
  std::vector<std::string> dirs;
  ~Cleanup() {
    for (auto& d : dirs) {
      std::error_code ec;
      // Owner rights are added first, since a folder that a test locked could not be emptied. The
      // error_code overloads keep exceptions out of the destructor, where one would end the
      // process.
      std::filesystem::permissions(d, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
      std::filesystem::remove_all(d, ec);
    }
  }
};
Cleanup cleanup;
}  // namespace

std::string fresh_dir() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "fizz_core_XXXXXX").string();
  // mkdtemp writes the unique name over the six X characters, so tmpl then holds the real path.
  if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
  cleanup.dirs.push_back(tmpl);
  return tmpl;
}

void write_bytes(const std::string& path, const std::vector<unsigned char>& bytes) {
  std::ofstream f(path, std::ios::binary);
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A file that cannot be opened reads as empty.
std::vector<unsigned char> read_bytes(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

std::string read_text(const std::string& path) {
  auto b = read_bytes(path);
  return {b.begin(), b.end()};
}
}  // namespace test
