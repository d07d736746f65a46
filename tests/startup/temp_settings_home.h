// A fresh settings home per test: a new temporary folder set as
// XDG_DATA_HOME before any game code asks for the settings folder.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/headless/headless.h"
#include "platform/platform.h"

class TempSettingsHome {
 public:
  TempSettingsHome() {
    std::string pattern = (std::filesystem::temp_directory_path() / "fizz_startup_XXXXXX").string();
    const char* made = mkdtemp(pattern.data());
    root_ = made ? made : "";
    setenv("XDG_DATA_HOME", root_.c_str(), 1);
  }
  ~TempSettingsHome() {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  const std::string& root() const { return root_; }
  std::string folder() const { return root_ + "/VA_01demo/"; }
  std::string path(const std::string& name) const { return folder() + name; }

  std::string read(const std::string& name) const {
    std::ifstream in(path(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  bool exists(const std::string& name) const { return std::filesystem::exists(path(name)); }
  void write(const std::string& name, const std::string& bytes) const {
    std::filesystem::create_directories(folder());
    std::ofstream out(path(name), std::ios::binary | std::ios::trunc);
    out << bytes;
  }

 private:
  std::string root_;
};

// "a\r\nb\r\n" from {"a", "b"}.
inline std::string CrLfLines(std::initializer_list<std::string> lines) {
  std::string out;
  for (const auto& l : lines) out += l + "\r\n";
  return out;
}
