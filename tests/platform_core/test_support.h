// Helpers shared by the platform core tests.
#pragma once

#include <string>
#include <vector>

namespace test {
// A fresh folder of its own under the system temp folder (removed at exit).
std::string fresh_dir();
void write_bytes(const std::string& path, const std::vector<unsigned char>& bytes);
std::vector<unsigned char> read_bytes(const std::string& path);
std::string read_text(const std::string& path);
}  // namespace test
