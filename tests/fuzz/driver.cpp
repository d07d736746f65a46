// Runs the fuzz input of parsers_fuzz.cpp without libFuzzer: first every file
// of the given corpus folders (or files), then a fixed number of inputs drawn
// from a seeded generator, so every run is the same. Exits non-zero only
// through a broken rule or a sanitizer report.
//   fuzz_parsers_driver [--runs N] [corpus folder or file]...
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

// xorshift64*: small, fast and the same everywhere.
struct Random {
  uint64_t state;
  uint64_t Next() {
    state ^= state >> 12;
    state ^= state << 25;
    state ^= state >> 27;
    return state * 2685821657736338717ull;
  }
  int Below(int n) { return static_cast<int>(Next() % static_cast<uint64_t>(n)); }
};

// Pieces the parsers treat specially, and the things around them.
const char* const kPieces[] = {"[", "]", "][", "<br>", "\r\n", "\n", "\r", "-", "+", " ", "$", "%", "0", "1",
                               "2", "9", "joyX", "joyZ", "Ann", "#~#", "<b", "r>", "\xe9", "\xff", "\t"};

std::string Piece(Random& r) {
  switch (r.Below(12)) {
    case 0: {  // raw bytes, NUL included
      std::string s(static_cast<std::size_t>(r.Below(24)), '\0');
      for (char& c : s) c = static_cast<char>(r.Next() & 0xFF);
      return s;
    }
    case 1:
      return std::string(1, '\0');
    case 2: {  // a number, sometimes far out of range
      std::string s = r.Below(3) == 0 ? "-" : "";
      const int digits = 1 + r.Below(r.Below(4) == 0 ? 25 : 4);
      for (int i = 0; i < digits; ++i) s.push_back(static_cast<char>('0' + r.Below(10)));
      return s;
    }
    case 3: {  // a long run of one piece
      if (r.Below(8) != 0) return "x";
      const std::string one = kPieces[r.Below(static_cast<int>(std::size(kPieces)))];
      std::string s;
      const int times = 100 + r.Below(r.Below(4) == 0 ? 200000 : 2000);
      for (int i = 0; i < times; ++i) s += one;
      return s;
    }
    default:
      return kPieces[r.Below(static_cast<int>(std::size(kPieces)))];
  }
}

std::string Generate(uint64_t seed) {
  Random r{seed * 0x9E3779B97F4A7C15ull + 1};
  for (int i = 0; i < 4; ++i) r.Next();
  std::string input;
  const int parts = 1 + r.Below(9);
  for (int p = 0; p < parts; ++p) {
    if (p > 0) input += "#~#";
    const int pieces = r.Below(40);
    for (int i = 0; i < pieces; ++i) input += Piece(r);
  }
  return input;
}

// libFuzzer reads and writes its corpus by the paths it was given, relative
// ones included, between inputs: an input must leave the working folder as it
// found it.
void Run(const std::string& input) {
  static const std::filesystem::path start = std::filesystem::current_path();
  LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.data()), input.size());
  if (std::filesystem::current_path() != start) {
    std::fprintf(stderr, "fuzz_parsers_driver: an input left the working folder changed\n");
    std::exit(1);
  }
}

}  // namespace

int main(int argc, char** argv) {
  long runs = 500;
  std::vector<std::filesystem::path> corpus;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) runs = std::strtol(argv[++i], nullptr, 10);
    else corpus.emplace_back(argv[i]);
  }
  std::vector<std::filesystem::path> files;
  for (const auto& c : corpus) {
    if (std::filesystem::is_directory(c)) {
      for (const auto& e : std::filesystem::directory_iterator(c))
        if (e.is_regular_file()) files.push_back(e.path());
    } else {
      files.push_back(c);
    }
  }
  std::sort(files.begin(), files.end());
  for (const auto& f : files) {
    std::ifstream in(f, std::ios::binary);
    Run(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
  }
  for (long i = 0; i < runs; ++i) Run(Generate(static_cast<uint64_t>(i)));
  std::printf("fuzz_parsers_driver: %zu corpus inputs and %ld generated inputs, every rule held\n", files.size(), runs);
  return 0;
}
