// Running a generator again, into a fresh folder, writes the very same bytes
// the build embedded: the art and sound builds are reproducible.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "resource_table.h"

namespace fs = std::filesystem;

namespace {

// One asset program to run. Its label becomes part of the test's name, so each must be unique and
// hold only letters, digits or underscores.
struct Generator {
  const char* label;
  std::vector<std::string> command;  // the output folder goes after the first word
};

// A file that cannot be opened reads as empty, so the test checks that the built file exists
// first.
std::vector<unsigned char> Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string Quote(const std::string& s) {
  // The shell treats nothing as special inside single quotes, so only a quote itself needs care:
  // it's becomes 'it'\''s'.
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

class Reproducible : public ::testing::TestWithParam<Generator> {};

TEST_P(Reproducible, SecondRunGivesIdenticalBytes) {
  // mkdtemp writes the real name over the X's, so this must be a writable array.
  char tmpl[] = "/tmp/fizz_assets_XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  fs::path dir = tmpl;
  fs::create_directories(dir / "graphics");
  fs::create_directories(dir / "sounds");
  const Generator& g = GetParam();
  // For the menu track this gives the program, the folder, then menu, each quoted.
  std::string cmd = Quote(g.command[0]) + " " + Quote(dir.string());
  for (std::size_t i = 1; i < g.command.size(); i++) cmd += " " + Quote(g.command[i]);
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;

  std::set<std::string> known;
  for (const auto& i : ExpectedImages()) known.insert(i.name);
  for (const auto& s : ExpectedSounds()) known.insert(s.name);
  int compared = 0;
  for (const auto& entry : fs::recursive_directory_iterator(dir)) {
    if (!entry.is_regular_file()) continue;
    // The path below the temporary folder, such as graphics/shrap.bmp, is both the resource name
    // in the tables and the path under FIZZ_ASSET_DIR.
    std::string name = fs::relative(entry.path(), dir).generic_string();
    EXPECT_TRUE(known.count(name)) << "unexpected file " << name;
    fs::path built = fs::path(FIZZ_ASSET_DIR) / name;
    ASSERT_TRUE(fs::exists(built)) << name;
    // Comparing inside EXPECT_TRUE keeps a difference from printing the files' bytes.
    EXPECT_TRUE(Slurp(entry.path()) == Slurp(built)) << name << " differs between two runs";
    compared++;
  }
  // A program that succeeds but writes no file would otherwise pass.
  EXPECT_GT(compared, 0);
  fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(
    Generators, Reproducible,
    ::testing::Values(Generator{"ships", {FIZZ_DRAW_SHIPS}}, Generator{"enemies", {FIZZ_DRAW_ENEMIES}},
                      Generator{"glows", {FIZZ_DRAW_GLOWS}}, Generator{"screens", {FIZZ_DRAW_SCREENS, FIZZ_FONT_FILE}},
                      Generator{"effects", {FIZZ_MAKE_EFFECTS}}, Generator{"voices", {FIZZ_MAKE_VOICES, FIZZ_ESPEAK}},
                      Generator{"menu", {FIZZ_MAKE_MUSIC, "menu"}}, Generator{"rave", {FIZZ_MAKE_MUSIC, "rave"}},
                      Generator{"techno", {FIZZ_MAKE_MUSIC, "techno"}}),
    [](const ::testing::TestParamInfo<Generator>& info) { return std::string(info.param.label); });

}  // namespace
