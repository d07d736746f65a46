// Saves of the settings and score files where the folder is not the game's
// alone: a second copy of the game saving at the same time, files linked in
// from elsewhere, and a limit on the size of the files a process may write.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "modes/score_tables.h"
#include "platform/headless/headless.h"
#include "startup/game_state.h"
#include "startup/pools.h"
#include "startup/settings.h"
#include "temp_settings_home.h"
#include "two_copies_saving.h"

namespace {

namespace fs = std::filesystem;

void ClearScoreTables() {
  for (int i = 0; i < scoreTableSize; ++i) {
    arcadeNames[i] = asteroidNames[i] = "";
    arcadeScores[i] = asteroidScores[i] = 0;
  }
}

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The names in a folder that look like a write in progress.
std::vector<std::string> TempsIn(const std::string& folder) {
  std::vector<std::string> temps;
  for (const auto& e : fs::directory_iterator(folder)) {
    const std::string name = e.path().filename().string();
    if (name.find(".tmp.") != std::string::npos) temps.push_back(name);
  }
  return temps;
}

class SaveFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    headless::reset();
    settingsWriteFailureReported = 0;
    ClearScoreTables();
    EnsureSettingsFiles();
    ReadSettingsFiles();
  }
  TempSettingsHome home_;
};

// ---------------------------------------------------------------- two copies on one folder

struct TwoCopiesCase {
  const char* name;
  two_copies::Save first, second;
};
void PrintTo(const TwoCopiesCase& c, std::ostream* os) { *os << c.name; }
class TwoCopies : public SaveFiles, public ::testing::WithParamInterface<TwoCopiesCase> {};

// Every save of either copy lands whole: read back right after it, the file
// holds that save or a later one of the other copy.
TEST_P(TwoCopies, EverySaveLandsWhole) {
  constexpr int kSaves = 300;
  const two_copies::Result r = two_copies::Run(GetParam().first, GetParam().second, kSaves, 60.0);
  ASSERT_TRUE(r.finished) << "a copy did not end by itself";
  for (int copy = 0; copy < 2; ++copy) {
    const two_copies::Tally& t = r.copy[copy];
    EXPECT_EQ(t.saves, kSaves) << "copy " << copy;
    EXPECT_EQ(t.lost, 0) << "copy " << copy << ": " << t.lost << " of " << t.saves << " saves lost, " << t.reported
                         << " reported as failed";
    EXPECT_EQ(t.notWhole, 0) << "copy " << copy << ": " << t.notWhole << " files read back were no save whole";
  }
  EXPECT_EQ(TempsIn(home_.folder()), std::vector<std::string>{});
}
INSTANTIATE_TEST_SUITE_P(
    Cases, TwoCopies,
    ::testing::Values(TwoCopiesCase{"TableAndSettings", two_copies::Save::ArcadeTable, two_copies::Save::Settings},
                      TwoCopiesCase{"BothSettings", two_copies::Save::Settings, two_copies::Save::Settings},
                      TwoCopiesCase{"BothTable", two_copies::Save::ArcadeTable, two_copies::Save::ArcadeTable}),
    [](const auto& info) { return std::string(info.param.name); });

// A copy killed in the middle of a save leaves its temporary file; the next
// save of the other copy removes it, and the file it was writing keeps its
// old content.
TEST_F(SaveFiles, TheNextSaveRemovesWhatAKilledCopyWasWriting) {
  home_.write("hiscore.dat", "Ann\r\n500\r\n");
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t writer = ::fork();
  ASSERT_GE(writer, 0);
  if (writer == 0) {
    const int stream = open_file_write(home_.path("hiscore.dat"));
    stream_write_line(stream, "Bob");
    const char said = stream != 0 ? 'y' : 'n';
    (void)!::write(ready[1], &said, 1);
    ::pause();
    _exit(0);
  }
  ::close(ready[1]);
  char said = 0;
  ASSERT_EQ(::read(ready[0], &said, 1), 1);
  ::close(ready[0]);
  ASSERT_EQ(said, 'y');
  ASSERT_EQ(TempsIn(home_.folder()).size(), 1u);
  ::kill(writer, SIGKILL);
  int status = 0;
  ::waitpid(writer, &status, 0);
  ASSERT_EQ(TempsIn(home_.folder()).size(), 1u);  // what the killed copy left

  SaveSettings();
  EXPECT_EQ(TempsIn(home_.folder()), std::vector<std::string>{});
  EXPECT_EQ(home_.read("hiscore.dat"), "Ann\r\n500\r\n");
  EXPECT_EQ(settingsWriteFailureReported, 0);
}

// ---------------------------------------------------------------- linked files

// How the settings folder's file is linked to the file that holds it, in a
// folder "dotfiles" beside the settings folder.
enum class Link { Absolute, Relative, Chain, Dangling };
struct LinkCase {
  const char* file;
  Link link;
};
void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.file << " " << static_cast<int>(c.link); }
class LinkedFiles : public SaveFiles, public ::testing::WithParamInterface<LinkCase> {
 protected:
  // Saves the case's file through the game and returns what it should hold.
  std::string SaveTheFile() {
    const std::string file = GetParam().file;
    std::vector<std::string> lines;
    if (file == ".settings.dat") {
      keyUp = 38;
      SaveSettings();
      for (int v : settingsValues) lines.push_back(string_from_int(v));
    } else {
      Text* names = file == "hiscore.dat" ? arcadeNames : asteroidNames;
      int* scores = file == "hiscore.dat" ? arcadeScores : asteroidScores;
      names[0] = "Ann";
      scores[0] = 500;
      if (file == "hiscore.dat") SaveArcadeScores();
      else SaveAsteroidScores();
      for (int slot = 0; slot < scoreTableSize; ++slot) {
        lines.push_back(names[slot]);
        lines.push_back(string_from_int(scores[slot]));
      }
    }
    std::string out;
    for (const auto& l : lines) out += l + "\r\n";
    return out;
  }
};

// The save writes the file at the link's end and leaves every link as it was.
TEST_P(LinkedFiles, ASaveWritesTheTargetAndKeepsTheLink) {
  const std::string file = GetParam().file;
  const std::string dotfiles = home_.root() + "/dotfiles";
  fs::create_directories(dotfiles);
  const std::string target = dotfiles + "/fizzwick-" + file.substr(file[0] == '.' ? 1 : 0);
  if (GetParam().link != Link::Dangling) {
    std::ofstream(target, std::ios::binary) << "old\r\n";
  }
  std::ofstream(dotfiles + "/notes.txt") << "mine";
  const std::string path = home_.path(file);
  fs::remove(path);
  std::vector<std::pair<std::string, std::string>> links;  // link, what it says
  switch (GetParam().link) {
    case Link::Absolute:
    case Link::Dangling:
      links = {{path, target}};
      break;
    case Link::Relative:
      links = {{path, "../dotfiles/" + fs::path(target).filename().string()}};
      break;
    case Link::Chain:
      links = {{path, "../dotfiles/hop"}, {dotfiles + "/hop", fs::path(target).filename().string()}};
      break;
  }
  for (const auto& [link, says] : links) ASSERT_EQ(::symlink(says.c_str(), link.c_str()), 0) << link;

  const std::string expected = SaveTheFile();
  EXPECT_EQ(settingsWriteFailureReported, 0);
  for (const auto& [link, says] : links) {
    ASSERT_TRUE(fs::is_symlink(link)) << link << " is no longer a link";
    EXPECT_EQ(fs::read_symlink(link).string(), says);
  }
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(target)));
  EXPECT_EQ(Slurp(target), expected);
  EXPECT_EQ(TempsIn(dotfiles), std::vector<std::string>{});
  EXPECT_EQ(TempsIn(home_.folder()), std::vector<std::string>{});
  EXPECT_EQ(Slurp(dotfiles + "/notes.txt"), "mine");

  // The game reads it back through the link.
  if (file == ".settings.dat") {
    keyUp = 1;
    ReadSettingsFiles();
    EXPECT_EQ(keyUp, 38);
  } else if (file == "hiscore.dat") {
    ClearScoreTables();
    LoadArcadeScores();
    EXPECT_EQ(arcadeNames[1], "Ann");
  }
}
std::string LinkCaseName(const ::testing::TestParamInfo<LinkCase>& info) {
  static const char* const kinds[] = {"Absolute", "Relative", "Chain", "Dangling"};
  std::string n = info.param.file;
  for (char& ch : n)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return n + "_" + kinds[static_cast<int>(info.param.link)];
}
INSTANTIATE_TEST_SUITE_P(Cases, LinkedFiles,
                         ::testing::Values(LinkCase{".settings.dat", Link::Absolute},
                                           LinkCase{".settings.dat", Link::Relative},
                                           LinkCase{".settings.dat", Link::Chain},
                                           LinkCase{".settings.dat", Link::Dangling},
                                           LinkCase{"hiscore.dat", Link::Absolute},
                                           LinkCase{"hiscore.dat", Link::Chain},
                                           LinkCase{"hiscore.dat", Link::Dangling},
                                           LinkCase{"Mission.dat", Link::Relative}),
                         LinkCaseName);

// Links that lead round in a circle name no file: the save fails as any
// failed save does, once on standard error, and the links stay.
TEST_F(SaveFiles, ALinkLoopIsAFailedSave) {
  const std::string path = home_.path(".settings.dat");
  fs::remove(path);
  ASSERT_EQ(::symlink("loop-b", path.c_str()), 0);
  ASSERT_EQ(::symlink(".settings.dat", home_.path("loop-b").c_str()), 0);
  testing::internal::CaptureStderr();
  SaveSettings();
  SaveSettings();
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("cannot write \"" + path + "\": " + std::strerror(ELOOP)), std::string::npos) << err;
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_EQ(fs::read_symlink(path).string(), "loop-b");
  EXPECT_EQ(fs::read_symlink(home_.path("loop-b")).string(), ".settings.dat");
  EXPECT_EQ(home_.read("joyconfig3.dat"), "1\r\n");  // the other files are saved
  EXPECT_EQ(TempsIn(home_.folder()), std::vector<std::string>{});
}

// ---------------------------------------------------------------- a limit on file size

class FileSizeLimit : public SaveFiles, public ::testing::WithParamInterface<rlim_t> {};

// Under a file-size limit a save that would pass it fails as on a full disk:
// the old file stays whole, standard error says so once, and the game goes
// on. (Left to the signal's default, the first such write ends the process.)
TEST_P(FileSizeLimit, ASaveTooLargeFailsAndTheGameGoesOn) {
  const std::string oldSettings = home_.read(".settings.dat");
  home_.write("hiscore.dat", "Ann\r\n500\r\n");
  int err[2];
  ASSERT_EQ(::pipe(err), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::dup2(err[1], 2);
    ::close(err[0]);
    ::signal(SIGXFSZ, SIG_DFL);
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = GetParam();
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(3);
    keyUp = 38;
    for (int i = 0; i < 3; ++i) SaveSettings();
    arcadeNames[0] = "Bob";
    arcadeScores[0] = 900;
    SaveArcadeScores();
    _exit(settingsWriteFailureReported == 1 ? 0 : 4);
  }
  ::close(err[1]);
  std::string said;
  char buffer[256];
  for (ssize_t n; (n = ::read(err[0], buffer, sizeof buffer)) > 0;) said.append(buffer, static_cast<std::size_t>(n));
  ::close(err[0]);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_FALSE(WIFSIGNALED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(said, "Fizzwick: cannot write \"" + home_.path(".settings.dat") + "\": " + std::strerror(EFBIG) +
                      " (what cannot be saved lasts for this run only)\n");
  EXPECT_EQ(home_.read(".settings.dat"), oldSettings);
  EXPECT_EQ(home_.read("hiscore.dat"), "Ann\r\n500\r\n");
  EXPECT_EQ(TempsIn(home_.folder()), std::vector<std::string>{});
}
INSTANTIATE_TEST_SUITE_P(Limits, FileSizeLimit, ::testing::Values(rlim_t{0}, rlim_t{16}),
                         [](const auto& info) { return "Bytes" + std::to_string(info.param); });

}  // namespace
