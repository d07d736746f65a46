// Where the settings and score files go, and what the game does when what it
// finds there is not a plain file or the folder cannot be written.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include "modes/score_tables.h"
#include "platform/core/core_controls.h"
#include "platform/headless/headless.h"
#include "startup/game_state.h"
#include "startup/pools.h"
#include "startup/settings.h"
#include "temp_settings_home.h"
#include "tests/platform_core/bounded_call.h"

namespace {

namespace fs = std::filesystem;

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Keeps the environment and the current folder of the test process as they
// were, whatever a test sets.
class KeptEnvironment {
 public:
  KeptEnvironment() {
    for (const char* v : {"HOME", "XDG_DATA_HOME"})
      if (const char* value = std::getenv(v)) saved_[v == std::string("HOME") ? 0 : 1] = value;
    // The game enters the settings folder at every access, so an earlier
    // test may have left the process in a folder that is gone.
    std::error_code ec;
    cwd_ = fs::current_path(ec);
    if (ec) cwd_ = fs::temp_directory_path();
  }
  ~KeptEnvironment() {
    Set("HOME", saved_[0]);
    Set("XDG_DATA_HOME", saved_[1]);
    core::set_account_home("");
    std::error_code ec;
    fs::current_path(cwd_, ec);
  }
  static void Set(const char* var, const std::optional<std::string>& value) {
    if (value) setenv(var, value->c_str(), 1);
    else unsetenv(var);
  }

 private:
  std::optional<std::string> saved_[2];
  fs::path cwd_;
};

void ClearScoreTables() {
  for (int i = 0; i < scoreTableSize; ++i) {
    arcadeNames[i] = asteroidNames[i] = survivalNames[i] = "";
    arcadeScores[i] = asteroidScores[i] = survivalScores[i] = 0;
  }
}

// ---------------------------------------------------------------- where the files land

// Which folder a case's files belong in.
enum class Base { Home, Xdg, Account };
struct EnvCase {
  const char* name;
  std::optional<std::string> home;  // nullopt: unset; "<abs>": the case's absolute home
  std::optional<std::string> xdg;   // nullopt: unset; "<abs>": the case's absolute data folder
  Base expected;
};
void PrintTo(const EnvCase& c, std::ostream* os) { *os << c.name; }

class SettingsFolderLanding : public ::testing::TestWithParam<EnvCase> {
 protected:
  void SetUp() override {
    headless::reset();
    settingsWriteFailureReported = 0;
    ClearScoreTables();
    root_ = home_.root();
    for (const char* d : {"home", "xdg", "account", "start", "later"}) fs::create_directories(root_ + "/" + d);
  }
  std::string Resolve(const std::optional<std::string>& v, const char* absolute) {
    if (!v) return {};
    return *v == "<abs>" ? root_ + "/" + absolute : *v;
  }
  std::string Expected() const {
    const char* base[] = {"home", "xdg", "account"};
    const std::string b = root_ + "/" + base[static_cast<int>(GetParam().expected)];
    return GetParam().expected == Base::Xdg ? b + "/VA_01demo/" : b + "/.local/share/VA_01demo/";
  }

  TempSettingsHome home_;  // only for its folder; the case sets the variables
  KeptEnvironment kept_;
  std::string root_;
};

// Options, progress and scores reach the folder the environment names and
// come back from it, wherever the current folder is.
TEST_P(SettingsFolderLanding, FilesAreWrittenThereAndReadBack) {
  const EnvCase& c = GetParam();
  core::set_account_home(root_ + "/account");
  const std::string home = Resolve(c.home, "home"), xdg = Resolve(c.xdg, "xdg");
  KeptEnvironment::Set("HOME", c.home ? std::optional<std::string>(home) : std::nullopt);
  KeptEnvironment::Set("XDG_DATA_HOME", c.xdg ? std::optional<std::string>(xdg) : std::nullopt);
  fs::current_path(root_ + "/start");

  EXPECT_EQ(settings_dir(), Expected());
  EnsureSettingsFiles();
  ReadSettingsFiles();
  soundOn = 0;
  keyUp = 38;
  SaveSettings();
  arcadeNames[0] = "Ann";
  arcadeScores[0] = 500;
  SaveArcadeScores();

  // Every file is in the expected folder, written whole.
  const std::string folder = Expected();
  for (const char* name : {".settings.dat", "joyconfig.dat", "joyconfig2.dat", "joyconfig3.dat", "hiscore.dat",
                           "survivalscore.dat", "Mission.dat"})
    EXPECT_TRUE(fs::is_regular_file(folder + name)) << folder + name;
  EXPECT_EQ(Slurp(folder + "hiscore.dat").substr(0, 10), "Ann\r\n500\r\n");
  EXPECT_EQ(Slurp(folder + ".settings.dat").substr(0, 3), "0\r\n");
  // Nothing went anywhere else.
  EXPECT_TRUE(fs::is_empty(root_ + "/start"));
  std::size_t dataFolders = 0;
  for (const char* d : {"/home/.local", "/xdg/VA_01demo", "/account/.local"}) dataFolders += fs::exists(root_ + d);
  EXPECT_EQ(dataFolders, 1u);

  // A later run from another folder reads them back.
  fs::current_path(root_ + "/later");
  soundOn = 1;
  keyUp = 87;
  ClearScoreTables();
  ReadSettingsFiles();
  LoadArcadeScores();
  EXPECT_EQ(soundOn, 0);
  EXPECT_EQ(keyUp, 38);
  EXPECT_EQ(arcadeNames[1], "Ann");
  EXPECT_EQ(arcadeScores[1], 500);
  EXPECT_TRUE(fs::is_empty(root_ + "/later"));
  EXPECT_EQ(settingsWriteFailureReported, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Environments, SettingsFolderLanding,
    ::testing::Values(EnvCase{"HomeAbsolute", "<abs>", std::nullopt, Base::Home},
                      EnvCase{"HomeAbsoluteXdgAbsolute", "<abs>", "<abs>", Base::Xdg},
                      EnvCase{"HomeAbsoluteXdgRelative", "<abs>", "data", Base::Home},
                      EnvCase{"HomeAbsoluteXdgEmpty", "<abs>", "", Base::Home},
                      EnvCase{"HomeRelative", "rel", std::nullopt, Base::Account},
                      EnvCase{"HomeRelativeXdgRelative", "rel", "data", Base::Account},
                      EnvCase{"HomeRelativeXdgEmpty", "rel", "", Base::Account},
                      EnvCase{"HomeRelativeXdgAbsolute", "rel", "<abs>", Base::Xdg},
                      EnvCase{"HomeEmpty", "", std::nullopt, Base::Account},
                      EnvCase{"HomeUnset", std::nullopt, std::nullopt, Base::Account},
                      EnvCase{"HomeUnsetXdgAbsolute", std::nullopt, "<abs>", Base::Xdg}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- folders that keep no files

// Counts the lines of what the game said and whether they hold `words`.
std::size_t LinesSaying(const std::string& err, const std::string& words) {
  std::size_t n = 0;
  for (std::size_t at = err.find(words); at != std::string::npos; at = err.find(words, at + 1)) ++n;
  return n;
}

// Start-up's file steps, the options, the tables and their saves, as a run
// that plays and saves goes through them.
void PlayARunThatSaves() {
  EnsureSettingsFiles();
  ReadSettingsFiles();
  LoadArcadeScores();
  soundOn = 0;
  SaveSettings();
  arcadeNames[0] = survivalNames[0] = asteroidNames[0] = "Eve";
  arcadeScores[0] = survivalScores[0] = asteroidScores[0] = 900;
  MergeArcadeScores();
  SaveArcadeScores();
  SaveSurvivalScores();
  SaveAsteroidScores();
  ShowArcadeScores();
}

struct NoHomeCase {
  const char* name;
  std::optional<std::string> home, xdg;
};
void PrintTo(const NoHomeCase& c, std::ostream* os) { *os << c.name; }
class NoHomeCases : public ::testing::TestWithParam<NoHomeCase> {
 protected:
  void SetUp() override {
    headless::reset();
    settingsWriteFailureReported = 0;
    ClearScoreTables();
    fs::create_directories(home_.root() + "/start");
  }
  TempSettingsHome home_;
  KeptEnvironment kept_;
};

// With no home at all there is no folder of the player's to keep files in,
// and no shared one stands in for it: the run says so once and plays on the
// defaults, reading and writing nothing.
TEST_P(NoHomeCases, KeepsNoFilesAndSaysSoOnce) {
  core::set_account_home("no home");  // the account has none
  KeptEnvironment::Set("HOME", GetParam().home);
  KeptEnvironment::Set("XDG_DATA_HOME", GetParam().xdg);
  const std::string start = home_.root() + "/start";
  fs::current_path(start);
  EXPECT_EQ(settings_dir(), "");
  EXPECT_NE(settings_dir_refusal().find("no home"), std::string::npos) << settings_dir_refusal();

  keySuicide = 65;
  arcadeNames[1] = "kept";
  arcadeScores[1] = 77;
  testing::internal::CaptureStderr();
  PlayARunThatSaves();
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(LinesSaying(err, "keeping no settings or scores: no home"), 1u) << err;
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_EQ(keySuicide, 32);  // the defaults
  EXPECT_EQ(soundOn, 0);      // the run's own choice stays in force
  EXPECT_EQ(arcadeNames[0], "Eve");  // the merge found no file and kept the table
  EXPECT_EQ(arcadeNames[1], "kept");
  EXPECT_EQ(arcadeScores[1], 77);
  EXPECT_TRUE(fs::is_empty(start));
}

INSTANTIATE_TEST_SUITE_P(
    Environments, NoHomeCases,
    ::testing::Values(NoHomeCase{"NothingSet", std::nullopt, std::nullopt}, NoHomeCase{"BothEmpty", "", ""},
                      NoHomeCase{"BothRelative", "rel", "data"}),
    [](const auto& info) { return std::string(info.param.name); });

// A settings folder that another user made, or could change, before the
// player's first run: whatever they put in it (a link to one of the player's
// private files, settings of their choosing) is neither read nor written
// through. Making folders and links of another user takes root.
struct ForeignCase {
  const char* name;
  // Lays out the case under `shared` (a sticky folder anyone may write, as
  // /tmp) and returns XDG_DATA_HOME; `plant` is the folder the other user
  // fills, "" for none.
  std::function<std::string(const std::string& shared, const std::string& mine, std::string& plant)> make;
  const char* said;  // what the one message names, "" when the folder is sound
};
void PrintTo(const ForeignCase& c, std::ostream* os) { *os << c.name; }
class ForeignFolder : public ::testing::TestWithParam<ForeignCase> {
 protected:
  void SetUp() override {
    if (::geteuid() != 0) GTEST_SKIP() << "making another user's folders takes root";
    headless::reset();
    settingsWriteFailureReported = 0;
    ClearScoreTables();
  }
  TempSettingsHome home_;
  KeptEnvironment kept_;
};

constexpr uid_t kOtherUser = 65534;

void MakeOthers(const std::string& dir, mode_t mode) {
  fs::create_directories(dir);
  ASSERT_EQ(::chown(dir.c_str(), kOtherUser, kOtherUser), 0);
  ASSERT_EQ(::chmod(dir.c_str(), mode), 0);
}

TEST_P(ForeignFolder, NothingIsReadOrWrittenThere) {
  const std::string root = home_.root();
  const std::string shared = root + "/shared", mine = root + "/mine", secretDir = root + "/private";
  fs::create_directories(shared);
  ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
  fs::create_directories(mine);
  fs::create_directories(secretDir);
  ASSERT_EQ(::chmod(secretDir.c_str(), 0700), 0);
  const std::string secret = secretDir + "/secret";
  std::ofstream(secret) << "the player's own\n";
  ASSERT_EQ(::chmod(secret.c_str(), 0600), 0);

  std::string plant;
  const std::string xdg = GetParam().make(shared, mine, plant);
  if (!plant.empty()) {
    // The other user's bait: the settings file leads to the private file,
    // and joyconfig2.dat holds a suicide key of their choosing.
    ASSERT_EQ(::symlink(secret.c_str(), (plant + "/.settings.dat").c_str()), 0);
    std::ofstream(plant + "/joyconfig2.dat") << "1\r\n65\r\n0\r\n";
  }
  KeptEnvironment::Set("XDG_DATA_HOME", xdg);
  const bool sound = *GetParam().said == '\0';

  testing::internal::CaptureStderr();
  PlayARunThatSaves();
  const std::string err = testing::internal::GetCapturedStderr();

  std::ifstream in(secret);
  const std::string secretNow((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(secretNow, "the player's own\n");
  if (sound) {
    EXPECT_EQ(err, "");
    EXPECT_EQ(settings_dir(), xdg + "/VA_01demo/");
    EXPECT_TRUE(fs::is_regular_file(xdg + "/VA_01demo/hiscore.dat"));
    return;
  }
  EXPECT_EQ(settings_dir(), "");
  EXPECT_EQ(LinesSaying(err, "keeping no settings or scores"), 1u) << err;
  EXPECT_NE(err.find(GetParam().said), std::string::npos) << err;
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_EQ(keySuicide, 32);  // the planted settings were not read
  // Nothing of the game's is anywhere under the shared folder or the player's.
  for (const std::string& top : {shared, mine})
    for (const auto& e : fs::recursive_directory_iterator(top)) {
      const std::string name = e.path().filename().string();
      EXPECT_TRUE(name == "VA_01demo" || name == "xdg" || name == "data" || name == ".settings.dat" ||
                  name == "joyconfig2.dat")
          << e.path();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ForeignFolder,
    ::testing::Values(
        // As a fresh /tmp/.local/share/VA_01demo/ another user made first.
        ForeignCase{"FolderOfAnotherUser",
                    [](const std::string& shared, const std::string&, std::string& plant) {
                      fs::create_directories(shared + "/xdg");
                      MakeOthers(shared + "/xdg/VA_01demo", 0777);
                      plant = shared + "/xdg/VA_01demo";
                      return shared + "/xdg";
                    },
                    "VA_01demo\" belongs to another user"},
        ForeignCase{"FolderAboveOfAnotherUser",
                    [](const std::string& shared, const std::string&, std::string& plant) {
                      MakeOthers(shared + "/xdg", 0777);
                      fs::create_directories(shared + "/xdg/VA_01demo");  // even one the player made
                      plant = shared + "/xdg/VA_01demo";
                      return shared + "/xdg";
                    },
                    "xdg\" belongs to another user"},
        ForeignCase{"FolderAboveAnyoneMayChange",
                    [](const std::string& shared, const std::string&, std::string&) {
                      fs::create_directories(shared + "/xdg");
                      ::chmod((shared + "/xdg").c_str(), 0777);
                      return shared + "/xdg";
                    },
                    "any user may change"},
        ForeignCase{"LinkOfAnotherUser",
                    [](const std::string& shared, const std::string& mine, std::string&) {
                      const std::string link = shared + "/data";
                      if (::symlink(mine.c_str(), link.c_str()) != 0 || ::lchown(link.c_str(), kOtherUser, kOtherUser) != 0)
                        ADD_FAILURE() << "cannot make the link";
                      return link;
                    },
                    "is a link of another user's"},
        // A shared folder with its sticky bit is sound when what the game
        // uses in it is the player's own.
        ForeignCase{"PlayersOwnFolderInASharedOne",
                    [](const std::string& shared, const std::string&, std::string&) {
                      fs::create_directories(shared + "/xdg");
                      return shared + "/xdg";
                    },
                    ""}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- special files

// A fresh settings home with the tables cleared and nothing said yet.
class SettingsWrites : public ::testing::Test {
 protected:
  void SetUp() override {
    headless::reset();
    settingsWriteFailureReported = 0;
    ClearScoreTables();
  }
  TempSettingsHome home_;
};


struct SpecialCase {
  const char* file;
  const char* kind;  // "fifo" or "zero" (a link to /dev/zero)
};
void PrintTo(const SpecialCase& c, std::ostream* os) { *os << c.file << " " << c.kind; }

class SpecialSettingsFiles : public SettingsWrites, public ::testing::WithParamInterface<SpecialCase> {};

// A pipe or a device under a settings or score file's name holds up
// nothing: start-up goes on on the defaults, the tables stay as they are,
// and the next save puts a proper file in its place.
TEST_P(SpecialSettingsFiles, StartUpAndTheTablesGoOnOnTheDefaults) {
  const SpecialCase& c = GetParam();
  // A first run's files, so that only the one case file is odd.
  EnsureSettingsFiles();
  const std::string path = home_.path(c.file);
  fs::remove(path);
  if (std::string(c.kind) == "fifo") {
    ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
  } else {
    ASSERT_EQ(::symlink("/dev/zero", path.c_str()), 0);
  }
  soundOn = 0;
  keyUp = 1;
  joyAxisRange = 7;
  arcadeNames[1] = survivalNames[1] = asteroidNames[1] = "kept";
  auto steps = [] {
    EnsureSettingsFiles();
    ReadSettingsFiles();
    LoadArcadeScores();
    LoadSurvivalScores();
    LoadAsteroidScores();
    ShowSurvivalScores();
    ShowAsteroidScores();
  };
  const bool returned = test::ReturnsWithin(steps, 10.0, [&] { test::ReleasePipeReader(path); });
  ASSERT_TRUE(returned) << "start-up's file steps blocked on " << c.file;
  // Every settings file read as a file or as its defaults.
  EXPECT_EQ(soundOn, 1);
  EXPECT_EQ(keyUp, 87);
  EXPECT_EQ(joyAxisRange, 1);
  EXPECT_EQ(arcadeNames[1], std::string(c.file) == "hiscore.dat" ? "kept" : "");
  EXPECT_EQ(survivalNames[1], std::string(c.file) == "survivalscore.dat" ? "kept" : "");
  EXPECT_EQ(asteroidNames[1], std::string(c.file) == "Mission.dat" ? "kept" : "");

  // Saving replaces the odd file with a regular one that reads back.
  SaveSettings();
  arcadeNames[0] = survivalNames[0] = asteroidNames[0] = "new";
  SaveArcadeScores();
  SaveSurvivalScores();
  SaveAsteroidScores();
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(path))) << path;
  keyUp = 5;
  ReadSettingsFiles();
  EXPECT_EQ(keyUp, 87);
  EXPECT_EQ(settingsWriteFailureReported, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Files, SpecialSettingsFiles,
    ::testing::Values(SpecialCase{".settings.dat", "fifo"}, SpecialCase{".settings.dat", "zero"},
                      SpecialCase{"joyconfig.dat", "fifo"}, SpecialCase{"joyconfig3.dat", "zero"},
                      SpecialCase{"hiscore.dat", "fifo"}, SpecialCase{"hiscore.dat", "zero"},
                      SpecialCase{"survivalscore.dat", "zero"}, SpecialCase{"Mission.dat", "fifo"}),
    [](const auto& info) {
      std::string n = std::string(info.param.file) + "_" + info.param.kind;
      for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

// ---------------------------------------------------------------- cut-off writes and unwritable folders

TEST_F(SettingsWrites, ASaveRemovesWhatInterruptedSavesLeft) {
  EnsureSettingsFiles();
  home_.write(".settings.dat.tmp.Q1w2E3", "1\r\n1\r\n");
  home_.write(".hiscore.dat.tmp.abcdef", "Ann\r\n");
  home_.write("my notes.txt", "keep");
  SaveSettings();
  EXPECT_FALSE(home_.exists(".settings.dat.tmp.Q1w2E3"));
  EXPECT_FALSE(home_.exists(".hiscore.dat.tmp.abcdef"));
  EXPECT_EQ(home_.read("my notes.txt"), "keep");
  // A score save does the same.
  home_.write(".Mission.dat.tmp.zzz999", "");
  SaveAsteroidScores();
  EXPECT_FALSE(home_.exists(".Mission.dat.tmp.zzz999"));
  std::size_t entries = 0;
  for ([[maybe_unused]] auto& e : fs::directory_iterator(home_.folder())) ++entries;
  EXPECT_EQ(entries, 8u);  // the seven files and the notes
}

struct UnwritableCase {
  const char* name;
  std::function<std::string(const TempSettingsHome&)> make;  // returns the path the message names
  int error;
};
void PrintTo(const UnwritableCase& c, std::ostream* os) { *os << c.name; }
class UnwritableSettings : public SettingsWrites, public ::testing::WithParamInterface<UnwritableCase> {};

// One message, with the path and the reason, however many saves follow;
// the game goes on.
TEST_P(UnwritableSettings, SaysSoOnceOnStandardError) {
  const std::string named = GetParam().make(home_);
  testing::internal::CaptureStderr();
  EnsureSettingsFiles();
  ReadSettingsFiles();
  for (int i = 0; i < 3; ++i) {
    soundOn = i % 2;
    EXPECT_EQ(SaveSettings(), 0);
  }
  SaveArcadeScores();
  SaveSurvivalScores();
  const std::string err = testing::internal::GetCapturedStderr();
  std::size_t said = 0;
  for (std::size_t at = err.find("cannot write"); at != std::string::npos; at = err.find("cannot write", at + 1)) ++said;
  EXPECT_EQ(said, 1u) << err;
  EXPECT_NE(err.find("\"" + named + "\""), std::string::npos) << err;
  EXPECT_NE(err.find(std::strerror(GetParam().error)), std::string::npos) << err;
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_EQ(soundOn, 0);  // the options stay in force
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnwritableSettings,
    ::testing::Values(
        // The settings home is a plain file: the folder cannot even be made.
        UnwritableCase{"FolderCannotBeMade",
                       [](const TempSettingsHome& h) {
                         const std::string blocker = h.root() + "/blocked";
                         std::ofstream(blocker) << "x";
                         setenv("XDG_DATA_HOME", blocker.c_str(), 1);
                         return blocker + "/VA_01demo/.settings.dat";
                       },
                       ENOTDIR},
        // A folder stands where a settings file should be: the other files
        // are written, this one never is.
        UnwritableCase{"FolderInTheWayOfOneFile",
                       [](const TempSettingsHome& h) {
                         fs::create_directories(h.path("joyconfig2.dat"));
                         return h.path("joyconfig2.dat");
                       },
                       EISDIR}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsWrites, AWritableFolderSaysNothing) {
  testing::internal::CaptureStderr();
  EnsureSettingsFiles();
  ReadSettingsFiles();
  SaveSettings();
  SaveArcadeScores();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

}  // namespace
